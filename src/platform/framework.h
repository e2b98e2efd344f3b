// The framework operations the game is written against: window and time, drawing, images,
// sound, input, saved state and the one random generator. Two backends implement them
// (glfw/ for the real game, headless/ for tests and tools); CMake picks one by linking it.
// Nothing outside src/platform/ includes a GLFW, GL or AL header.
#pragma once

#include <string>

// ---------------------------------------------------------------------------------------------
// [SECTION] Application lifecycle
// ---------------------------------------------------------------------------------------------

// The one application object. The backend calls these on its one thread, never overlapping.
class c_App {
 public:
  c_App();  // registers the object; a second live application aborts with "App has already been created"
  virtual ~c_App();
  c_App(const c_App&) = delete;
  c_App& operator=(const c_App&) = delete;

  virtual int p_OnCreate() { return 0; }   // once, after the first window exists
  virtual int p_OnUpdate() { return 0; }   // at the update rate
  virtual int p_OnRender() { return 0; }   // once per displayed frame
  virtual int p_OnSuspend() { return 0; }  // the window lost focus
  virtual int p_OnResume() { return 0; }   // the window regained focus
};

c_App* CurrentApp();  // the registered application, or nullptr

// ---------------------------------------------------------------------------------------------
// [SECTION] Window and time
// ---------------------------------------------------------------------------------------------

void SetUpdateRate(int hz);  // updates per second the loop aims for (60, 5 while unfocused)
int UpdateRate();
int Millisecs();             // milliseconds since start, 0 .. 2^31 - 1, back to 0 after 24.8 days
void GetDate(int out[7]);    // local time: year, month 1..12, day, hour, minute, second, 0
int DeviceWidth();           // framebuffer size in pixels (0 while minimised)
int DeviceHeight();
void EndApp();               // ends the process with status 0 once the current callback returns
bool AppEnded();             // true once EndApp was called (the loop and tests read it)
void UpdateAsyncEvents();    // finishes images loading in the background, a little per update

// Milliseconds from `earlier` to `later` (both from Millisecs), right across the wrap back to 0.
inline int MillisecsBetween(int earlier, int later) {
  return static_cast<int>((static_cast<unsigned>(later) - static_cast<unsigned>(earlier)) & 0x7fffffffu);
}

struct DesktopMode {
  int width, height, red, green, blue;
};
DesktopMode GetGlfwDesktopMode();
// Switches the window between fullscreen and windowed in place (images survive); windowed ones
// are centred and titled "Zandrolux".
void SetGlfwWindow(int width, int height, int red, int green, int blue, int alpha, int depth, int stencil,
                   bool fullscreen);

void Print(const std::string& line);  // one line on standard output

// The folder holding the game's data files, with a trailing '/': $ZANDROLUX_DATA when set, else
// data/ beside the executable (a build tree), else ../share/zandrolux from it (an installed game).
std::string DataPath();
// Empty when DataPath() holds the data; otherwise one line for the player naming the folders tried.
std::string DataProblem();

// ---------------------------------------------------------------------------------------------
// [SECTION] Drawing (device pixels; state applies to the following calls)
// ---------------------------------------------------------------------------------------------

void SetColor(float r, float g, float b);  // 0..255
void SetAlpha(float a);                    // 0..1
void SetBlend(int mode);                   // 0 normal alpha blending, 1 additive
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);  // ellipse inscribed in the rectangle
void DrawLine(float x1, float y1, float x2, float y2);

// ---------------------------------------------------------------------------------------------
// [SECTION] Images (handles are > 0; 0 means "no image")
// ---------------------------------------------------------------------------------------------

using ImageHandle = int;
// Cuts frameCount frames of frameW x frameH pixels, left to right, top to bottom; flags 1 puts
// the handle at the frame centre. Returns 0 when the file is missing, unreadable or too small.
// The picture may arrive over the next updates (see UpdateAsyncEvents); until then it draws nothing.
ImageHandle LoadImage(const std::string& path, int frameW, int frameH, int frameCount, int flags);
void DiscardImage(ImageHandle image);  // frees the image; 0 is ignored
int ImageWidth(ImageHandle image);     // frame size in pixels, 0 for no image
int ImageHeight(ImageHandle image);
int ImageFrames(ImageHandle image);
// Draws a frame around its handle, rotated counter-clockwise by rotation degrees, scaled.
void DrawImage(ImageHandle image, float x, float y, float rotation, float scaleX, float scaleY, int frame);

// ---------------------------------------------------------------------------------------------
// [SECTION] Sound (handles are > 0; 0 means "no sound"; channels 0..31)
// ---------------------------------------------------------------------------------------------

using SoundHandle = int;
SoundHandle LoadSound(const std::string& path);  // WAV or Ogg; 0 when it cannot be read
void DiscardSound(SoundHandle sound);
void PlaySound(SoundHandle sound, int channel, int flags);  // flags 0 plays once
void StopChannel(int channel);
void SetChannelRate(int channel, float rate);  // 1 = unchanged pitch
void SetChannelVolume(int channel, float volume);
void SetChannelPan(int channel, float pan);  // -1 left .. 1 right
void StopMusic();

// ---------------------------------------------------------------------------------------------
// [SECTION] Input (a snapshot per update)
// ---------------------------------------------------------------------------------------------

// Key codes: letters by capital, digits by character, 1 left mouse button, 8 Backspace,
// 13 Enter, 16 Shift, 17 Control, 27 Escape, 32 Space, 37..40 arrows (left, up, right, down),
// 46 Delete, 112 F1, 113 F2, 115 F4, 122 F11, 192 backquote, 256 + 32p + k pad p button k,
// 384 + i touch i, 416 back, 432 window-close request.
constexpr int kKeyCount = 512;
bool KeyDown(int code);
int KeyHit(int code);  // presses (not auto-repeats) since the previous update
float MouseX();        // device pixels
float MouseY();
float TouchX(int i);  // touch 0 is the left mouse button
float TouchY(int i);
float JoyX(int stick, int pad);  // -1..1, stick 0 left, 1 right
float JoyY(int stick, int pad);  // -1..1, positive is up
int GetChar();                   // next queued character, 0 when empty
void EnableKeyboard();
void DisableKeyboard();

// ---------------------------------------------------------------------------------------------
// [SECTION] Saved state
// ---------------------------------------------------------------------------------------------

void SaveState(const std::string& state);  // atomic and durable; a failure is reported once
std::string LoadState();                   // "" when nothing was saved

// ---------------------------------------------------------------------------------------------
// [SECTION] Randomness: the one generator, shared by everything
// ---------------------------------------------------------------------------------------------

float Rnd();                  // [0, 1)
float Rnd(float a, float b);  // a + (b - a) * Rnd()
float Rnd(float range);       // 0 .. range
int Seed();
void SetSeed(int seed);
