// The page side of the browser backend: the WebGL2 context on the page's canvas (sized to the
// canvas as the page lays it out, times the screen's pixel ratio), the browser's frame loop driving
// fixed-rate updates (the desktop's catch-up rule) and one render after each batch of them, the
// tab's visibility and focus passed on as suspend and resume, fullscreen through the browser,
// the clock, date, console, saves and kept runs (IndexedDB, written through after the frame that
// saved) and F12 pictures.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <string>
#include <vector>

#include "platform/date_now.h"
#include "platform/frame_cap.h"
#include "platform/framework.h"
#include "platform/gl/renderer.h"
#include "platform/gl/rules.h"
#include "platform/input_tape.h"
#include "platform/state_file.h"
#include "platform/view_area.h"
#include "platform/web/internal.h"
#include "platform/web/web_backend.h"

namespace zxweb {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kMaxCatchUp = 4;  // updates per frame at most; a longer stall is forgiven
constexpr int kKeyF11 = 122;    // the game's fullscreen key

struct PageState {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  int fbW = 0, fbH = 0;
  int rate = 60;
  bool ended = false;
  bool focused = true;
  c_App* app = nullptr;  // once the loop runs
  double owed = 0, last = 0;
  double start = emscripten_get_now();
  int framesShown = 0, updatesRun = 0;
  bool programsBuilt = false;
  bool syncWanted = false;  // the save folder changed: write it to IndexedDB after this frame
  bool fullscreen = false;  // what the game believes, from its last request
  void (*chores)() = nullptr;  // once per frame, outside the update and draw (SetWebFrameChores)
  // The clock, date and canvas size stand still for the length of a callback; a watched run
  // pins its recorded ones over them, the live pin waiting meanwhile.
  bool pinned = false;
  replay::Inputs pin;
  bool watching = false, livePinned = false;
  replay::Inputs live;
};

PageState& P() {
  static PageState p;
  return p;
}

// ---- callbacks, each with the clock pinned ----

void PinCallback() {
  PageState& p = P();
  p.pinned = false;
  p.pin.ms = Millisecs();
  int date[7];
  GetDate(date);
  for (int i = 0; i < 6; i++) p.pin.date[i] = date[i];
  p.pin.devW = p.fbW;
  p.pin.devH = p.fbH;
  p.pinned = true;
}

void UnpinCallback() { P().pinned = false; }

// Writes the save folder to IndexedDB once the game has changed it.
void SyncSaves() {
  PageState& p = P();
  if (!p.syncWanted) return;
  p.syncWanted = false;
  EM_ASM({ if (Module.zxSync) Module.zxSync(); });
}

// ---- page events ----

// A hidden tab gets no frames, so the game hears of it (and saves) at once, not at the next frame.
// Page events never arrive in the middle of an update.
void FocusChanged(bool focused) {
  PageState& p = P();
  if (p.app == nullptr || p.ended || focused == p.focused) return;
  p.focused = focused;
  PinCallback();
  if (focused) {
    p.app->p_OnResume();
  } else {
    p.app->p_OnSuspend();
  }
  UnpinCallback();
  SyncSaves();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  FocusChanged(!e->hidden);
  return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  FocusChanged(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

// The browser ends fullscreen by itself on its own Esc or its menu, the page's Fullscreen button
// starts it without the game, and it refuses a request that no key or click came just before
// (a setting kept from an earlier visit). The game hears each as the press of its fullscreen key,
// as if the player had pressed it, so its picture of the window (and the options' label) stays
// true, and the next F11 does what it says.
void FullscreenIs(bool now) {
  PageState& p = P();
  if (now == p.fullscreen) return;
  p.fullscreen = now;
  TapKey(kKeyF11);
}

EM_BOOL OnFullscreenChange(int, const EmscriptenFullscreenChangeEvent* e, void*) {
  FullscreenIs(e->isFullscreen);
  return EM_FALSE;
}

// The canvas's drawing buffer follows the size the page gives it, in device pixels.
void RefreshSize() {
  PageState& p = P();
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = static_cast<int>(cssW * ratio + 0.5), h = static_cast<int>(cssH * ratio + 0.5);
  if (w != p.fbW || h != p.fbH) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    p.fbW = w;
    p.fbH = h;
  }
  const float left = static_cast<float>(EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; }));
  const float top = static_cast<float>(EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; }));
  SetPointerScale(static_cast<float>(ratio), static_cast<float>(ratio), left, top);
}

// ---- F12: the canvas as a PNG, offered as a download ----

// clang-format off
EM_JS(void, zx_offer_picture, (const unsigned char* png, int size), {
  const bytes = HEAPU8.slice(png, png + size);
  Module.zxLastPicture = bytes;
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  const name = 'zandrolux-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
               two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + '.png';
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  console.log('screenshot saved as ' + name);
});
// clang-format on

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Read back before the frame is handed to the page (the drawing buffer is not kept after that).
// Only the picture, without the bars beside or around it.
void SavePicture(int fbW, int fbH) {
  const viewarea::Pixels pic = viewarea::FitPixels(fbW, fbH);
  const int w = pic.w, h = pic.h;
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(pic.x, pic.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  std::vector<unsigned char> png;
  stbi_flip_vertically_on_write(1);  // GL reads the bottom row first
  if (stbi_write_png_to_func(AppendBytes, &png, w, h, 4, rgba.data(), w * 4) && !png.empty()) {
    zx_offer_picture(png.data(), static_cast<int>(png.size()));
  }
}

// ---- the frame loop ----

void RunUpdates(c_App& app) {
  PageState& p = P();
  const double now = emscripten_get_now() / 1000.0, step = 1.0 / p.rate;
  const int due = zxglfw::UpdatesDue(p.owed, now - p.last, step, kMaxCatchUp);
  p.last = now;
  for (int i = 0; i < due && !p.ended; i++) {
    BeforeUpdate();
    PinCallback();
    app.p_OnUpdate();
    UnpinCallback();
    AfterUpdate();
    p.updatesRun++;
  }
  if (due == 0) return;  // nothing changed since the picture on screen
  if (p.ended || p.fbW <= 0 || p.fbH <= 0) return;
  zxglfw::BeginFrame(p.fbW, p.fbH);
  PinCallback();
  app.p_OnRender();
  UnpinCallback();
  zxglfw::FlushBatch();
  if (TakeScreenshotRequest()) SavePicture(p.fbW, p.fbH);
  zxglfw::EndFrame();
  p.framesShown++;
  // The loading screen needs one shader program, the menu the others: built one a frame once no
  // sprite sheet waits, while the loader only counts its steps. On a software renderer they
  // would otherwise cost the menu's first frame 50 to 100 ms.
  if (!p.programsBuilt && !ImagesWaiting()) p.programsBuilt = !zxglfw::BuildNextProgram();
}

void Frame(void* arg) {
  c_App& app = *static_cast<c_App*>(arg);
  PageState& p = P();
  RefreshSize();
  NewImageFrame();
  if (!p.ended) RunUpdates(app);
  if (!p.ended && p.chores != nullptr) p.chores();
  // Once per frame, after everything an update saved (the state and the runs kept beside it).
  SyncSaves();
  if (p.ended) {
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.zxEnded) Module.zxEnded(); });
  }
}

}  // namespace

const replay::Inputs* Pinned() { return P().pinned ? &P().pin : nullptr; }

}  // namespace zxweb

// For the page's tests and benchmark (Module.zxStatus in pre.js): frames drawn and updates run.
extern "C" EMSCRIPTEN_KEEPALIVE int zx_frames_shown() { return zxweb::P().framesShown; }
extern "C" EMSCRIPTEN_KEEPALIVE int zx_updates_run() { return zxweb::P().updatesRun; }

// A hidden tab gets no frames: the page calls this about once a second meanwhile (pre.js), so the
// world board's runs still go out.
extern "C" EMSCRIPTEN_KEEPALIVE void zx_hidden_chores() {
  zxweb::PageState& p = zxweb::P();
  if (p.ended || p.app == nullptr || p.chores == nullptr) return;
  p.chores();
  zxweb::SyncSaves();
}

// The browser said no to fullscreen (SetGlfwWindow).
extern "C" EMSCRIPTEN_KEEPALIVE void zx_fullscreen_refused() {
  zxweb::FullscreenIs(EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Backend entry points
// ---------------------------------------------------------------------------------------------

using zxweb::P;

bool OpenWebCanvas() {
  zxweb::PageState& p = P();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  p.context = emscripten_webgl_create_context(zxweb::kCanvas, &attrs);
  if (p.context <= 0 || emscripten_webgl_make_context_current(p.context) != EMSCRIPTEN_RESULT_SUCCESS) {
    std::fprintf(stderr, "cannot draw: this browser offers no WebGL2\n");
    EM_ASM({ if (Module.zxNoWebGL2) Module.zxNoWebGL2(); });
    return false;
  }
  zxweb::RefreshSize();
  if (!zxglfw::InitRenderer()) return false;
  zxweb::InstallInput();
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, zxweb::OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, zxweb::OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, zxweb::OnFocus);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                           zxweb::OnFullscreenChange);
  return true;
}

void RunWebLoop(c_App& app) {
  P().app = &app;
  zxweb::PinCallback();
  app.p_OnCreate();
  zxweb::UnpinCallback();
  // One update is owed from the start, so the very first frame already shows the game's picture.
  P().last = emscripten_get_now() / 1000.0;
  P().owed = 1.0 / P().rate;
  emscripten_set_main_loop_arg(zxweb::Frame, &app, 0, EM_FALSE);
}

void SetWebFrameChores(void (*chores)()) { P().chores = chores; }
void SaveFolderChanged() { P().syncWanted = true; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework operations: window and time
// ---------------------------------------------------------------------------------------------

void SetUpdateRate(int hz) { P().rate = hz < 1 ? 1 : hz; }
int UpdateRate() { return P().rate; }

int Millisecs() {
  if (const replay::Inputs* pinned = zxweb::Pinned()) return pinned->ms;
  const long long ms = static_cast<long long>(emscripten_get_now() - P().start);
  return static_cast<int>(ms & 0x7fffffffLL);  // wrapped on purpose, as on the desktop
}

void GetDate(int out[7]) { replay::DateNow(zxweb::Pinned(), out); }

int DeviceWidth() { return zxweb::Pinned() ? zxweb::Pinned()->devW : P().fbW; }
int DeviceHeight() { return zxweb::Pinned() ? zxweb::Pinned()->devH : P().fbH; }
void EndApp() { P().ended = true; }
bool AppEnded() { return P().ended; }
void UpdateAsyncEvents() { zxweb::PumpImageLoads(); }

DesktopMode GetGlfwDesktopMode() {
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = EM_ASM_INT({ return screen.width; }), h = EM_ASM_INT({ return screen.height; });
  return {static_cast<int>(w * ratio), static_cast<int>(h * ratio), 8, 8, 8};
}

// The canvas always fills the page, so only fullscreen itself changes: the browser asks for a
// recent key press or click before it grants it, which the key that asked for it provides.
void SetGlfwWindow(int, int, int, int, int, int, int, int, bool fullscreen) {
  P().fullscreen = fullscreen;
  if (fullscreen) {
    EM_ASM({
      const stage = document.getElementById('stage') || document.documentElement;
      const refused = () => Module._zx_fullscreen_refused();
      if (document.fullscreenElement) return;
      if (stage.requestFullscreen) {
        stage.requestFullscreen().catch(refused);
      } else {
        refused();
      }
    });
  } else {
    EM_ASM({ if (document.fullscreenElement) document.exitFullscreen().catch(() => {}); });
  }
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework operations: saved state (a file in IndexedDB, mounted by the page)
// ---------------------------------------------------------------------------------------------

void SaveState(const std::string& state) {
  if (savedstate::Save(state)) P().syncWanted = true;
}

// The browser paces the frames itself (and hides a background tab's), so no cap is kept.
void SetFrameCap(int) {}

// Beside the state file, so the kept runs live in IndexedDB too.
std::string RunsFolder() {
  const std::string folder = savedstate::RunsFolder();
  if (!folder.empty()) P().syncWanted = true;  // whoever asks is about to read or write a run
  return folder;
}

std::string LoadState() { return savedstate::Load(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] Watching a run inside a live callback
// ---------------------------------------------------------------------------------------------

namespace inputtape {

void Capture(replay::Inputs& out) {
  zxweb::CaptureInputState(out);
  replay::TakeClock(out);
}

void Pin(const replay::Inputs& in) {
  zxweb::PageState& p = P();
  if (p.watching) return;
  p.watching = true;
  p.livePinned = p.pinned;
  p.live = p.pin;
  zxweb::KeepLiveInput();
  zxweb::ApplyInputState(in);
  p.pin = in;
  p.pinned = true;
}

void Unpin() {
  zxweb::PageState& p = P();
  if (!p.watching) return;
  p.watching = false;
  zxweb::RestoreLiveInput();
  p.pin = p.live;
  p.pinned = p.livePinned;
}

}  // namespace inputtape
