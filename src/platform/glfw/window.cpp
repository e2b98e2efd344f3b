// The window and the main loop of the real game: one GLFW window with an OpenGL 3.3 core context,
// fixed-rate updates decoupled from rendering (a few catch-up updates at most per frame), one
// render per displayed frame with vsync, focus changes passed on as suspend and resume, and the
// clock, date, console and saved state.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/date_now.h"
#include "platform/framework.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"
#include "platform/glfw/placement.h"
#include "platform/frame_cap.h"
#include "platform/input_tape.h"
#include "platform/state_file.h"

namespace zxglfw {
namespace {

constexpr int kWindowedW = 640, kWindowedH = 480;
constexpr int kMaxCatchUp = 4;         // updates per frame at most; a longer stall is forgiven
constexpr int kFocusQueue = 8;

struct WindowState {
  GLFWwindow* window = nullptr;
  int fbW = 0, fbH = 0;
  int rate = 60;
  bool ended = false;
  bool focused = true;
  bool focusQueue[kFocusQueue] = {};
  int focusCount = 0;
  SwapPacing pacing;
  double refreshPeriod = 1.0 / 60;  // of the monitor the window is on
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  char lastError[256] = {};
  int framesShown = 0;
  double stopAfter = 0;  // for the benchmark: the loop returns after this long (seconds) ...
  int stopFrames = 0;    // ... or this many frames; 0 = no limit
  int frameCap = 0;      // frames a second at most (SetFrameCap), 0 = every frame
  // The player's window placement, remembered across runs (RestoreGlfwWindowPlacement); the
  // benchmark and tape replays leave it off and open at 640 x 480.
  bool remember = false;
  WindowPlacement placement;
  std::function<void()> frameHook;  // SetGlfwFrameHook
};

WindowState& W() {
  static WindowState w;
  return w;
}

void OnGlfwError(int, const char* description) {
  std::snprintf(W().lastError, sizeof W().lastError, "%s", description ? description : "unknown error");
}

// Focus changes are queued and handed to the game between updates: GLFW may report them in the
// middle of a window change that the game itself asked for during an update.
void OnFocus(GLFWwindow*, int focused) {
  WindowState& w = W();
  if (w.focusCount < kFocusQueue) w.focusQueue[w.focusCount++] = focused == GLFW_TRUE;
}

void DispatchFocus(c_App& app) {
  WindowState& w = W();
  for (int i = 0; i < w.focusCount && !w.ended; i++) {
    const bool focused = w.focusQueue[i];
    if (focused == w.focused) continue;
    w.focused = focused;
    TapeBefore(focused ? replay::Callback::Resume : replay::Callback::Suspend);
    if (focused) {
      app.p_OnResume();
    } else {
      app.p_OnSuspend();
    }
    TapeAfter();
  }
  w.focusCount = 0;
}

// Device size = framebuffer pixels; the pointer follows the same scale on HiDPI screens.
void RefreshSizes() {
  WindowState& w = W();
  if (w.window == nullptr) return;
  glfwGetFramebufferSize(w.window, &w.fbW, &w.fbH);
  int winW = 0, winH = 0;
  glfwGetWindowSize(w.window, &winW, &winH);
  if (winW > 0 && winH > 0 && w.fbW > 0 && w.fbH > 0) {
    SetPointerScale(static_cast<float>(w.fbW) / static_cast<float>(winW),
                    static_cast<float>(w.fbH) / static_cast<float>(winH));
  }
}

void CentreWindowed(int width, int height) {
  WindowState& w = W();
  int x = 0, y = 0, areaW = width, areaH = height;
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) glfwGetMonitorWorkarea(monitor, &x, &y, &areaW, &areaH);
  glfwSetWindowMonitor(w.window, nullptr, x + (areaW - width) / 2, y + (areaH - height) / 2, width, height,
                       GLFW_DONT_CARE);
  glfwSetWindowTitle(w.window, "Zandrolux");
}

std::string SaveFolder() { return savedstate::Folder(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] The remembered window placement
// ---------------------------------------------------------------------------------------------

std::string PlacementPath() {
  const std::string folder = SaveFolder();
  return folder.empty() ? folder : folder + "window.txt";
}

std::vector<MonitorInfo> Monitors(std::vector<GLFWmonitor*>& handles, int& primary) {
  std::vector<MonitorInfo> out;
  handles.clear();
  primary = 0;
  int count = 0;
  GLFWmonitor** all = glfwGetMonitors(&count);
  GLFWmonitor* first = glfwGetPrimaryMonitor();
  for (int i = 0; all != nullptr && i < count; i++) {
    const GLFWvidmode* mode = glfwGetVideoMode(all[i]);
    if (mode == nullptr) continue;
    MonitorInfo m;
    const char* name = glfwGetMonitorName(all[i]);
    m.name = name != nullptr ? name : "";
    glfwGetMonitorPos(all[i], &m.bounds.x, &m.bounds.y);
    m.bounds.w = mode->width;
    m.bounds.h = mode->height;
    glfwGetMonitorWorkarea(all[i], &m.workArea.x, &m.workArea.y, &m.workArea.w, &m.workArea.h);
    if (m.workArea.w <= 0 || m.workArea.h <= 0) m.workArea = m.bounds;
    if (all[i] == first) primary = static_cast<int>(out.size());
    out.push_back(m);
    handles.push_back(all[i]);
  }
  return out;
}

// The monitor the window is on: the one it fills when fullscreen, else the one holding most of it.
GLFWmonitor* CurrentMonitor() {
  WindowState& w = W();
  if (w.window != nullptr) {
    if (GLFWmonitor* full = glfwGetWindowMonitor(w.window)) return full;
    std::vector<GLFWmonitor*> handles;
    int primary = 0;
    const std::vector<MonitorInfo> monitors = Monitors(handles, primary);
    ScreenRect r;
    glfwGetWindowPos(w.window, &r.x, &r.y);
    glfwGetWindowSize(w.window, &r.w, &r.h);
    const int on = MonitorOf(r, monitors);
    if (on >= 0) return handles[static_cast<size_t>(on)];
  }
  return glfwGetPrimaryMonitor();
}

// A windowed, visible window's place and size are noted as the player moves and resizes it.
void NoteWindowed() {
  WindowState& w = W();
  if (!w.remember || w.window == nullptr || glfwGetWindowMonitor(w.window) != nullptr) return;
  if (glfwGetWindowAttrib(w.window, GLFW_ICONIFIED) == GLFW_TRUE) return;
  ScreenRect r;
  glfwGetWindowPos(w.window, &r.x, &r.y);
  glfwGetWindowSize(w.window, &r.w, &r.h);
  if (r.w < kMinWindowW || r.h < kMinWindowH) return;
  w.placement.rect = r;
  w.placement.remembered = true;
  std::vector<GLFWmonitor*> handles;
  int primary = 0;
  const std::vector<MonitorInfo> monitors = Monitors(handles, primary);
  const int on = MonitorOf(r, monitors);
  if (on >= 0) w.placement.monitor = monitors[static_cast<size_t>(on)].name;
}

void OnWindowMoved(GLFWwindow*, int, int) { NoteWindowed(); }

// Written beside the saved game, through a temporary file so a crash never leaves half a line.
void SavePlacement() {
  WindowState& w = W();
  if (!w.remember || !w.placement.remembered || savedstate::SavesOff()) return;
  const std::string path = PlacementPath();
  if (path.empty()) return;
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return;
    out << WritePlacement(w.placement);
    if (!out.flush()) return;
  }
  std::rename(temp.c_str(), path.c_str());
}

void GoFullscreen(GLFWmonitor* monitor) {
  WindowState& w = W();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (mode == nullptr) return;
  glfwSetWindowMonitor(w.window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

double Now() { return glfwGetTime(); }

// A new window mode or swap interval may change who paces the swaps: look again.
void RestartPacing() {
  WindowState& w = W();
  w.pacing.Reset();
  GLFWmonitor* monitor = w.window ? glfwGetWindowMonitor(w.window) : nullptr;
  if (monitor == nullptr) monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  w.refreshPeriod = mode != nullptr && mode->refreshRate > 0 ? 1.0 / mode->refreshRate : 1.0 / 60;
}

}  // namespace

GLFWwindow* Window() { return W().window; }

// A hidden window whose context shares the game's textures, for the image loader's thread to
// make big textures in: setting aside a big texture's memory takes a software renderer tens of
// milliseconds, which would otherwise stall an update. Made on first use once a frame is on
// screen (on the main thread, as windows must be: making it takes tens of milliseconds the first
// frame need not wait for); nullptr until then, or when it cannot be made, and the loader then
// uploads on the main thread.
GLFWwindow* UploadWindow() {
  static GLFWwindow* made = nullptr;
  static bool tried = false;
  if (!tried && W().window != nullptr && W().framesShown > 0) {
    tried = true;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    made = glfwCreateWindow(1, 1, "Zandrolux loader", nullptr, W().window);
    glfwMakeContextCurrent(W().window);
  }
  if (W().window == nullptr && made != nullptr) {  // the game's window has closed
    glfwDestroyWindow(made);
    made = nullptr;
    tried = false;
  }
  return made;
}

}  // namespace zxglfw

// ---------------------------------------------------------------------------------------------
// [SECTION] Backend entry points
// ---------------------------------------------------------------------------------------------

using zxglfw::W;

bool OpenGlfwWindow(bool withSound) {
  zxglfw::WindowState& w = W();
  glfwSetErrorCallback(zxglfw::OnGlfwError);
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool noDisplay = (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
  if (noDisplay || !glfwInit()) {
    std::fprintf(stderr, "cannot open a window: no display (set DISPLAY or run under Xvfb)\n");
    return false;
  }
  // The sound device opens meanwhile, on a thread of its own.
  if (withSound) zxsound::OpenDevice(true);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  w.window = glfwCreateWindow(zxglfw::kWindowedW, zxglfw::kWindowedH, "Zandrolux", nullptr, nullptr);
  if (w.window == nullptr) {
    std::fprintf(stderr, "cannot open a window: %s\n", w.lastError[0] ? w.lastError : "no OpenGL 3.3 context");
    zxsound::CloseDevice();
    glfwTerminate();
    return false;
  }
  zxglfw::CentreWindowed(zxglfw::kWindowedW, zxglfw::kWindowedH);
  zxglfw::SetWindowIcon(w.window);
  glfwMakeContextCurrent(w.window);
  glfwSwapInterval(1);
  zxglfw::RestartPacing();
  if (!zxglfw::InitRenderer()) {
    glfwDestroyWindow(w.window);
    w.window = nullptr;
    zxsound::CloseDevice();
    glfwTerminate();
    return false;
  }
  zxglfw::InstallInputCallbacks(w.window);
  glfwSetWindowFocusCallback(w.window, zxglfw::OnFocus);
  glfwSetWindowPosCallback(w.window, zxglfw::OnWindowMoved);
  glfwSetWindowSizeCallback(w.window, zxglfw::OnWindowMoved);
  glfwShowWindow(w.window);
  zxglfw::RefreshSizes();
  zxglfw::LoadPadMappings(zxglfw::SaveFolder());
  return true;
}

int RunGlfwLoop(c_App& app) {
  zxglfw::WindowState& w = W();
  if (w.window == nullptr) return 1;
  // One update is owed from the start, so the very first frame already shows the game's picture.
  double last = zxglfw::Now(), owed = 1.0 / w.rate, lastSwap = last, lastFrame = -1;
  const double stopAt = w.stopAfter > 0 ? last + w.stopAfter : 0;
  const int stopFrames = w.stopFrames > 0 ? w.framesShown + w.stopFrames : 0;
  const auto limitReached = [&] {
    return (stopAt > 0 && zxglfw::Now() >= stopAt) || (stopFrames > 0 && w.framesShown >= stopFrames);
  };
  while (!w.ended && !limitReached()) {
    glfwPollEvents();
    zxglfw::DispatchFocus(app);
    zxglfw::RefreshSizes();
    if (w.frameHook) w.frameHook();
    const double now = zxglfw::Now(), step = 1.0 / w.rate;
    const int due = zxglfw::UpdatesDue(owed, now - last, step, zxglfw::kMaxCatchUp);
    last = now;
    for (int i = 0; i < due && !w.ended; i++) {
      zxglfw::BeforeUpdate();
      app.p_OnUpdate();
      zxglfw::AfterUpdate();
    }
    if (w.ended) break;
    // Nothing to show (minimised), the display does not pace us and the picture has not
    // changed, or the game asked for fewer frames: sleep until the next update instead of
    // spinning.
    const bool early = w.frameCap > 0 && lastFrame >= 0 && zxglfw::Now() - lastFrame < 1.0 / w.frameCap - 0.002;
    if (w.fbW <= 0 || w.fbH <= 0 || (due == 0 && !w.pacing.paced) || early) {
      glfwWaitEventsTimeout(step - owed > 0.0005 ? step - owed : 0.0005);
      lastSwap = -1;
      continue;
    }
    lastFrame = zxglfw::Now();
    zxglfw::BeginFrame(w.fbW, w.fbH);
    zxglfw::TapeBefore(replay::Callback::Render);
    app.p_OnRender();
    zxglfw::TapeAfter();
    zxglfw::FlushBatch();
    // The clip's ring starts with the second frame: setting it up (a small framebuffer, and a
    // scaling pass that a software driver compiles first) would hold the first one back.
    if (w.framesShown > 0) zxglfw::CaptureFrame(w.fbW, w.fbH);
    zxglfw::EndFrame();
    glfwSwapBuffers(w.window);
    w.framesShown++;
    // Only back-to-back frames tell whether the display held the swap.
    const double swapped = zxglfw::Now();
    if (lastSwap >= 0) w.pacing.Swapped(swapped - lastSwap, w.refreshPeriod);
    lastSwap = swapped;
  }
  zxglfw::NoteWindowed();
  zxglfw::SavePlacement();
  return 0;
}

bool RestoreGlfwWindowPlacement(bool allowFullscreen) {
  zxglfw::WindowState& w = W();
  if (w.window == nullptr) return false;
  w.remember = true;
  zxglfw::WindowPlacement saved;
  {
    std::ifstream in(zxglfw::PlacementPath());
    std::stringstream text;
    if (in) text << in.rdbuf();
    saved = zxglfw::ReadPlacement(text.str());
  }
  std::vector<GLFWmonitor*> handles;
  int primary = 0;
  const std::vector<zxglfw::MonitorInfo> monitors = zxglfw::Monitors(handles, primary);
  w.placement = zxglfw::PlaceWindow(saved, monitors, primary);
  if (!allowFullscreen) w.placement.fullscreen = false;
  const zxglfw::ScreenRect& r = w.placement.rect;
  glfwSetWindowMonitor(w.window, nullptr, r.x, r.y, r.w, r.h, GLFW_DONT_CARE);
  if (w.placement.fullscreen) {
    const int home = zxglfw::MonitorNamed(w.placement.monitor, monitors);
    zxglfw::GoFullscreen(home >= 0 ? handles[static_cast<size_t>(home)] : glfwGetPrimaryMonitor());
  }
  glfwSwapInterval(1);
  zxglfw::RestartPacing();
  zxglfw::RefreshSizes();
  return glfwGetWindowMonitor(w.window) != nullptr;
}

void SetGlfwFrameHook(std::function<void()> hook) { W().frameHook = std::move(hook); }

void CloseGlfwWindow() {
  zxglfw::WindowState& w = W();
  zxsound::CloseDevice();
  zxglfw::StopImageLoader();
  if (w.window != nullptr) {
    zxglfw::FinishCaptures();
    zxglfw::ShutdownRenderer();
    glfwDestroyWindow(w.window);
    w.window = nullptr;
    zxglfw::UploadWindow();  // closes the loader's window too
  }
  glfwTerminate();
}

void BeginGlfwFrame() {
  zxglfw::RefreshSizes();
  zxglfw::BeginFrame(W().fbW > 0 ? W().fbW : 1, W().fbH > 0 ? W().fbH : 1);
}

void EndGlfwFrame() {
  zxglfw::EndFrame();
  if (W().window != nullptr) glfwSwapBuffers(W().window);
  W().framesShown++;
}

int GlfwDrawCallsLastFrame() { return zxglfw::DrawCallsLastFrame(); }

void LimitGlfwLoop(double seconds, int frames) {
  W().stopAfter = seconds;
  W().stopFrames = frames;
}
int GlfwFramesShown() { return W().framesShown; }

void SetGlfwVsync(bool on) {
  glfwSwapInterval(on ? 1 : 0);
  zxglfw::RestartPacing();
}
double GlfwFillLastFrame() { return zxglfw::FillLastFrame(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework operations: window and time
// ---------------------------------------------------------------------------------------------

void SetUpdateRate(int hz) { W().rate = hz < 1 ? 1 : hz; }
void SetFrameCap(int fps) { W().frameCap = fps < 0 ? 0 : fps; }
int UpdateRate() { return W().rate; }

int Millisecs() {
  if (const replay::Inputs* pinned = zxglfw::Pinned()) return pinned->ms;
  const auto elapsed = std::chrono::steady_clock::now() - W().start;
  // Wrapped on purpose: the game keeps running for weeks, and never sees a negative time.
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return static_cast<int>(ms & 0x7fffffffLL);
}

void GetDate(int out[7]) { replay::DateNow(zxglfw::Pinned(), out); }

int DeviceWidth() { return zxglfw::Pinned() ? zxglfw::Pinned()->devW : W().fbW; }
int DeviceHeight() { return zxglfw::Pinned() ? zxglfw::Pinned()->devH : W().fbH; }
void EndApp() { W().ended = true; }
bool AppEnded() { return W().ended; }
void UpdateAsyncEvents() { zxglfw::PumpImageLoads(); }

DesktopMode GetGlfwDesktopMode() {
  GLFWmonitor* monitor = zxglfw::CurrentMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  if (mode == nullptr) return {zxglfw::kWindowedW, zxglfw::kWindowedH, 8, 8, 8};
  return {mode->width, mode->height, mode->redBits, mode->greenBits, mode->blueBits};
}

// The window is reconfigured in place rather than recreated, so the GL context and every texture
// survive the switch. The colour depths of the context stay those it was created with.
void SetGlfwWindow(int width, int height, int, int, int, int, int, int, bool fullscreen) {
  zxglfw::WindowState& w = W();
  if (w.window == nullptr || width <= 0 || height <= 0) return;
  if (fullscreen) {
    // On the monitor the window is on; the player's window is remembered to come back to.
    zxglfw::NoteWindowed();
    GLFWmonitor* monitor = zxglfw::CurrentMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (monitor == nullptr) return;
    glfwSetWindowMonitor(w.window, monitor, 0, 0, width, height, mode ? mode->refreshRate : GLFW_DONT_CARE);
    if (w.remember) {
      const char* name = glfwGetMonitorName(monitor);
      w.placement.monitor = name != nullptr ? name : "";
    }
  } else if (w.remember && w.placement.remembered) {
    // Back to the window the player had, wherever it still fits on a monitor.
    std::vector<GLFWmonitor*> handles;
    int primary = 0;
    zxglfw::WindowPlacement back = w.placement;
    back.fullscreen = false;
    back = zxglfw::PlaceWindow(back, zxglfw::Monitors(handles, primary), primary);
    glfwSetWindowMonitor(w.window, nullptr, back.rect.x, back.rect.y, back.rect.w, back.rect.h, GLFW_DONT_CARE);
    glfwSetWindowTitle(w.window, "Zandrolux");
  } else {
    zxglfw::CentreWindowed(width, height);
  }
  if (w.remember) {
    w.placement.fullscreen = fullscreen;
    zxglfw::SavePlacement();
  }
  glfwSwapInterval(1);
  zxglfw::RestartPacing();
  zxglfw::RefreshSizes();
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework operations: saved state
// ---------------------------------------------------------------------------------------------

void SaveState(const std::string& state) {
  if (zxglfw::TapeKeepsSave(state)) return;
  savedstate::Save(state);
}

std::string RunsFolder() {
  // A replay in the window plays with the player's file untouched: no runs are kept from it.
  if (zxglfw::TapeReplaying()) return std::string();
  return savedstate::RunsFolder();
}

std::string LoadState() {
  std::string replayed;
  if (zxglfw::TapeLoadState(replayed)) return replayed;
  return savedstate::Load();
}
