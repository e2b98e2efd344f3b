// The headless backend: no window and no sound device. Tests and tools drive the clock, date,
// input and device size; drawing and sound calls land in traces that tests read. Images report
// their real frame size when the PNG exists, so layout code sees what the real game sees.
#include "platform/headless/headless.h"

#include <stb/stb_image.h>

#include "platform/frame_cap.h"
#include "platform/input_tape.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>

namespace {

// Width and height here are one frame's size as passed to LoadImage, not the PNG's size, so
// ImageWidth and ImageHeight report frame sizes.
struct ImageInfo {
  int w = 0, h = 0, frames = 0;
};

// There is a single instance, reached through S(); Reset replaces all of it at once, so a default
// written here is what every test starts from.
struct BackendState {
  int ms = 0;
  int date[6] = {2016, 7, 14, 0, 0, 0};
  int devW = 640, devH = 480;
  int desktopW = 1920, desktopH = 1080;  // what fullscreen switches to
  int rate = 60;
  // down is held state, hits counts up-to-down changes since the last Update, and tapped marks
  // keys that Update must release.
  std::array<bool, kKeyCount> down{};
  std::array<int, kKeyCount> hits{};
  std::array<bool, kKeyCount> tapped{};
  float mouseX = 0, mouseY = 0;
  float touchX[32] = {}, touchY[32] = {};
  // The index order is [pad][stick][axis], while the setters and getters take stick before pad.
  float joy[4][2][2] = {};
  std::deque<int> chars;
  bool keyboard = false;
  std::string saved;
  int saveCount = 0;
  std::string runsFolder;
  int frameCap = 0;
  bool ended = false;
  std::map<int, ImageInfo> images;
  // Handles count up from 1 and are never reused, so 0 can mean a failed load.
  int nextImage = 1;
  int nextSound = 1;
  std::vector<headless::Call> draw, sound;
  std::vector<std::string> prints, loads;
};

BackendState& S() {
  static BackendState s;
  return s;
}

// Only the first eight arguments are kept; the rest are dropped, and unused slots stay 0.
void record(std::vector<headless::Call>& v, const char* op, std::initializer_list<float> args,
            const std::string& text = {}) {
  headless::Call c;
  c.op = op;
  int i = 0;
  for (float f : args) {
    if (i < 8) c.a[i++] = f;
  }
  c.text = text;
  v.push_back(std::move(c));
}

}  // namespace

namespace headless {

// Unpin runs first because it writes the kept live inputs back into S(); after the reset, that
// would overwrite the fresh state and leave the pin flag set.
void Reset() {
  inputtape::Unpin();
  S() = BackendState{};
}
// The clock wraps like the real one: 0 .. 2^31 - 1.
void SetMillisecs(int ms) { S().ms = static_cast<int>(static_cast<unsigned>(ms) & 0x7fffffffu); }
// The sum is taken unsigned to avoid signed overflow. For example, 2147483000 + 1000 = 2147484000,
// which masks to 352.
void AdvanceMillisecs(int ms) {
  SetMillisecs(static_cast<int>(static_cast<unsigned>(S().ms) + static_cast<unsigned>(ms)));
}
// The time-of-day slots (date[3..5]) are left as they are.
void SetDate(int year, int month, int day) {
  S().date[0] = year;
  S().date[1] = month;
  S().date[2] = day;
}
void SetDesktopSize(int w, int h) {
  S().desktopW = w;
  S().desktopH = h;
}
void SetDeviceSize(int w, int h) {
  S().devW = w;
  S().devH = h;
}
// A hit is counted only on an up-to-down change, so setting an already held key down again adds
// nothing.
void SetKey(int code, bool down) {
  if (code < 0 || code >= kKeyCount) return;
  if (down && !S().down[code]) S().hits[code]++;
  S().down[code] = down;
  // The left mouse button is also touch 0, as on the real backend.
  if (code == 1) SetKey(384, down);
}
// If the key is already held, SetKey counts no hit. The tapped flag makes the next Update release
// the key.
void TapKey(int code) {
  if (code < 0 || code >= kKeyCount) return;
  SetKey(code, true);
  S().tapped[code] = true;
  if (code == 1) S().tapped[384] = true;
}
// Touch 0 follows the mouse here, and SetTouch(0) moves the mouse in turn, so both always agree.
void SetMouse(float x, float y) {
  S().mouseX = x;
  S().mouseY = y;
  S().touchX[0] = x;
  S().touchY[0] = y;
}
void SetTouch(int i, float x, float y) {
  if (i < 0 || i >= 32) return;
  S().touchX[i] = x;
  S().touchY[i] = y;
  if (i == 0) {
    S().mouseX = x;
    S().mouseY = y;
  }
}
// Calls outside stick 0..1 or pad 0..3 are ignored.
void SetJoy(int stick, int pad, float x, float y) {
  if (stick < 0 || stick > 1 || pad < 0 || pad > 3) return;
  S().joy[pad][stick][0] = x;
  S().joy[pad][stick][1] = y;
}
void PushChar(int c) { S().chars.push_back(c); }
void SetState(const std::string& s) { S().saved = s; }
void SetRunsFolder(const std::string& folder) {
  // Appends a slash if one is missing, so "runs" becomes "runs/", while "" stays "".
  S().runsFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}
std::string State() { return S().saved; }
int SaveCount() { return S().saveCount; }
int FrameCap() { return S().frameCap; }
std::vector<Call>& DrawTrace() { return S().draw; }
std::vector<Call>& SoundTrace() { return S().sound; }
std::vector<std::string>& PrintLog() { return S().prints; }
std::vector<std::string>& LoadLog() { return S().loads; }
bool KeyboardEnabled() { return S().keyboard; }
bool Ended() { return S().ended; }

// While a recording runs, each callback is written down with everything it could read.
void Create(c_App& app) {
  // Inputs are captured before the callback, so the recording holds what the app could read when
  // it began.
  replay::BeginCallback(replay::Callback::Create, CaptureInputs());
  app.p_OnCreate();
  replay::EndCallback();
}

// Hits are cleared and tapped keys released only after the app's update, so the app sees each tap
// for exactly one update.
void Update(c_App& app) {
  replay::BeginCallback(replay::Callback::Update, CaptureInputs());
  app.p_OnUpdate();
  replay::EndCallback();
  S().hits.fill(0);
  for (int i = 0; i < kKeyCount; i++) {
    if (S().tapped[i]) {
      S().tapped[i] = false;
      S().down[i] = false;
    }
  }
}

void Render(c_App& app) {
  replay::BeginCallback(replay::Callback::Render, CaptureInputs());
  app.p_OnRender();
  replay::EndCallback();
}

// When no recording runs, this returns a default-built Inputs and copies nothing.
replay::Inputs CaptureInputs() {
  replay::Inputs in;
  if (replay::Recording()) inputtape::Capture(in);
  return in;
}

}  // namespace headless

namespace inputtape {
namespace {
// The live inputs kept aside while recorded ones are pinned.
struct Kept {
  // While pinned is set, a second Pin is ignored, so the saved live inputs are never overwritten
  // by recorded ones.
  bool pinned = false;
  replay::Inputs live;
  std::array<bool, kKeyCount> tapped{};
};
Kept& K() {
  static Kept k;
  return k;
}
}  // namespace

// hits is clamped to fit a byte, so 300 presses are stored as 255. Only replay::kTouches of the 32
// touch slots are copied.
void Capture(replay::Inputs& in) {
  const BackendState& s = S();
  in.ms = s.ms;
  for (int i = 0; i < 6; i++) in.date[i] = s.date[i];
  in.devW = s.devW;
  in.devH = s.devH;
  in.down = s.down;
  for (int k = 0; k < kKeyCount; k++) in.hits[k] = static_cast<uint8_t>(s.hits[k] > 255 ? 255 : s.hits[k]);
  in.mouseX = s.mouseX;
  in.mouseY = s.mouseY;
  for (int i = 0; i < replay::kTouches; i++) {
    in.touch[i][0] = s.touchX[i];
    in.touch[i][1] = s.touchY[i];
  }
  std::memcpy(in.joy, s.joy, sizeof in.joy);
  in.chars.assign(s.chars.begin(), s.chars.end());
}

// tapped is saved on its own because Inputs does not carry it and ApplyInputs clears it.
void Pin(const replay::Inputs& in) {
  if (K().pinned) return;
  Capture(K().live);
  K().tapped = S().tapped;
  K().pinned = true;
  headless::ApplyInputs(in);
}

// tapped is restored after ApplyInputs, since ApplyInputs has just cleared it.
void Unpin() {
  if (!K().pinned) return;
  K().pinned = false;
  headless::ApplyInputs(K().live);
  S().tapped = K().tapped;
}

}  // namespace inputtape

namespace headless {

// tapped is cleared so that Update leaves the recorded held keys down instead of releasing them.
void ApplyInputs(const replay::Inputs& in) {
  BackendState& s = S();
  s.ms = in.ms;
  for (int i = 0; i < 6; i++) s.date[i] = in.date[i];
  s.devW = in.devW;
  s.devH = in.devH;
  s.down = in.down;
  for (int k = 0; k < kKeyCount; k++) s.hits[k] = in.hits[k];
  s.tapped.fill(false);
  s.mouseX = in.mouseX;
  s.mouseY = in.mouseY;
  for (int i = 0; i < replay::kTouches; i++) {
    s.touchX[i] = in.touch[i][0];
    s.touchY[i] = in.touch[i][1];
  }
  std::memcpy(s.joy, in.joy, sizeof s.joy);
  s.chars.assign(in.chars.begin(), in.chars.end());
}

}  // namespace headless

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework operations
// ---------------------------------------------------------------------------------------------

void SetUpdateRate(int hz) { S().rate = hz; }
int UpdateRate() { return S().rate; }
int Millisecs() { return S().ms; }
// The seventh slot is always 0.
void GetDate(int out[7]) {
  out[0] = S().date[0];
  out[1] = S().date[1];
  out[2] = S().date[2];
  out[3] = S().date[3];
  out[4] = S().date[4];
  out[5] = S().date[5];
  out[6] = 0;
}
int DeviceWidth() { return S().devW; }
int DeviceHeight() { return S().devH; }
void EndApp() { S().ended = true; }
bool AppEnded() { return S().ended; }
void UpdateAsyncEvents() {}
DesktopMode GetGlfwDesktopMode() { return {S().desktopW, S().desktopH, 8, 8, 8}; }
// Only the width and height are kept, and they become the device size.
void SetGlfwWindow(int width, int height, int, int, int, int, int, int, bool) {
  S().devW = width;
  S().devH = height;
}
void Print(const std::string& line) { S().prints.push_back(line); }

void SetColor(float r, float g, float b) { record(S().draw, "color", {r, g, b}); }
void SetAlpha(float a) { record(S().draw, "alpha", {a}); }
void SetBlend(int mode) { record(S().draw, "blend", {static_cast<float>(mode)}); }
void DrawRect(float x, float y, float w, float h) { record(S().draw, "rect", {x, y, w, h}); }
void DrawOval(float x, float y, float w, float h) { record(S().draw, "oval", {x, y, w, h}); }
void DrawLine(float x1, float y1, float x2, float y2) { record(S().draw, "line", {x1, y1, x2, y2}); }

// The path is logged even when the load fails. The frames must fit the picture's grid: a 64x32 PNG
// with 16x16 frames has 4*2 = 8 cells, so a frameCount above 8 returns 0.
ImageHandle LoadImage(const std::string& path, int frameW, int frameH, int frameCount, int) {
  S().loads.push_back(path);
  int w = 0, h = 0, comp = 0;
  if (frameW <= 0 || frameH <= 0 || frameCount <= 0) return 0;
  if (!stbi_info((DataPath() + path).c_str(), &w, &h, &comp)) return 0;
  if ((w / frameW) * (h / frameH) < frameCount) return 0;
  int id = S().nextImage++;
  S().images[id] = {frameW, frameH, frameCount};
  return id;
}
// Erasing an unknown handle does nothing. The handle number is not handed out again.
void DiscardImage(ImageHandle image) { S().images.erase(image); }
int ImageWidth(ImageHandle image) {
  auto it = S().images.find(image);
  return it == S().images.end() ? 0 : it->second.w;
}
int ImageHeight(ImageHandle image) {
  auto it = S().images.find(image);
  return it == S().images.end() ? 0 : it->second.h;
}
int ImageFrames(ImageHandle image) {
  auto it = S().images.find(image);
  return it == S().images.end() ? 0 : it->second.frames;
}
// An unknown or discarded handle leaves no entry in the trace.
void DrawImage(ImageHandle image, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
  if (S().images.count(image) == 0) return;
  record(S().draw, "image", {static_cast<float>(image), x, y, rotation, scaleX, scaleY, static_cast<float>(frame)});
}

// The load is traced even when the file is missing. The handle is only a counter, since no sound
// data is read.
SoundHandle LoadSound(const std::string& path) {
  S().loads.push_back(path);
  record(S().sound, "loadsound", {}, path);
  FILE* f = std::fopen((DataPath() + path).c_str(), "rb");
  if (!f) return 0;
  std::fclose(f);
  return S().nextSound++;
}
// Leaves no trace, unlike the other sound calls.
void DiscardSound(SoundHandle) {}
void PlaySound(SoundHandle sound, int channel, int flags) {
  record(S().sound, "play", {static_cast<float>(sound), static_cast<float>(channel), static_cast<float>(flags)});
}
void StopChannel(int channel) { record(S().sound, "stop", {static_cast<float>(channel)}); }
void SetChannelRate(int channel, float rate) { record(S().sound, "rate", {static_cast<float>(channel), rate}); }
void SetChannelVolume(int channel, float v) { record(S().sound, "volume", {static_cast<float>(channel), v}); }
void SetChannelPan(int channel, float pan) { record(S().sound, "pan", {static_cast<float>(channel), pan}); }
void StopMusic() { record(S().sound, "stopmusic", {}); }

bool KeyDown(int code) { return code >= 0 && code < kKeyCount && S().down[code]; }
int KeyHit(int code) { return (code >= 0 && code < kKeyCount) ? S().hits[code] : 0; }
float MouseX() { return S().mouseX; }
float MouseY() { return S().mouseY; }
float TouchX(int i) { return (i >= 0 && i < 32) ? S().touchX[i] : 0; }
float TouchY(int i) { return (i >= 0 && i < 32) ? S().touchY[i] : 0; }
float JoyX(int stick, int pad) {
  return (stick >= 0 && stick <= 1 && pad >= 0 && pad <= 3) ? S().joy[pad][stick][0] : 0;
}
float JoyY(int stick, int pad) {
  return (stick >= 0 && stick <= 1 && pad >= 0 && pad <= 3) ? S().joy[pad][stick][1] : 0;
}
// Returns 0 while the keyboard is off or the queue is empty. Characters pushed while it is off
// stay queued until it is enabled.
int GetChar() {
  if (!S().keyboard || S().chars.empty()) return 0;
  int c = S().chars.front();
  S().chars.pop_front();
  return c;
}
void EnableKeyboard() { S().keyboard = true; }
void DisableKeyboard() {
  S().keyboard = false;
}

// saveCount lets tests tell a repeated save of the same text from no save.
void SaveState(const std::string& state) {
  S().saved = state;
  S().saveCount++;
}
std::string RunsFolder() { return S().runsFolder; }
void SetFrameCap(int fps) { S().frameCap = fps; }  // only kept: the caller draws when it likes

// The state is reported to the replay layer before being returned, so a recording knows what the
// game read.
std::string LoadState() {
  replay::NoteLoadedState(S().saved);
  return S().saved;
}
