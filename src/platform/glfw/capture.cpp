// Screenshots (F12) and GIF clips of the last 8 seconds (F9) of the real window, saved to
// $XDG_PICTURES_DIR/zandrolux/ (else ~/Pictures/zandrolux/). A ring keeps 30 small frames a second
// (RGB565, scaled so the ring stays within 64 MB); PNG and GIF files are written by libgd on a
// worker thread, so play does not stutter. A notice in the corner (and the window title) says so
// for a second; it is drawn after the frame is taken, so it is never in a picture.
#include <gd.h>
#include <sys/stat.h>

#include <GL/glcorearb.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/pixels.h"
#include "platform/glfw/internal.h"
#include "platform/view_area.h"

namespace zxglfw {
namespace {

constexpr int kClipFps = 30;
constexpr int kClipSeconds = 8;
constexpr int kRingFrames = kClipFps * kClipSeconds;
constexpr size_t kRingBudget = size_t{64} << 20;
constexpr int kClipMaxWidth = 640;
constexpr double kNoticeSeconds = 1.0;

#define ZX_CAPTURE_GL(X)                                          \
  X(PFNGLREADPIXELSPROC, ReadPixels)                              \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                  \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)            \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                  \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)    \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                    \
  X(PFNGLISENABLEDPROC, IsEnabled)                                \
  X(PFNGLDISABLEPROC, Disable)                                    \
  X(PFNGLENABLEPROC, Enable)

struct Gl {
#define ZX_CAPTURE_FIELD(type, name) type name = nullptr;
  ZX_CAPTURE_GL(ZX_CAPTURE_FIELD)
#undef ZX_CAPTURE_FIELD
  bool tried = false, ok = false;
};

// One frame of the ring: RGB565 pixels, top row first.
struct ClipFrame {
  int w = 0, h = 0;
  std::vector<uint16_t> pixels;
};

struct Capture {
  Gl gl;
  bool shotWanted = false, clipWanted = false;
  double noticeUntil = 0;
  const char* notice = "";
  // The ring and its small framebuffer.
  std::vector<ClipFrame> ring;
  std::vector<uint8_t> readBack;  // one ring frame as read, before packing
  int ringNext = 0, ringCount = 0;
  double nextGrab = 0;
  unsigned fbo = 0, rbo = 0;
  int smallW = 0, smallH = 0;
  // One writer thread at a time; a key pressed while it works is refused with a line.
  std::thread worker;
  std::atomic<bool> busy{false};
  std::mutex printLock;
};

Capture& C() {
  static Capture c;
  return c;
}

bool LoadGl() {
  Gl& gl = C().gl;
  if (gl.tried) return gl.ok;
  gl.tried = true;
  gl.ok = true;
#define ZX_CAPTURE_LOAD(type, name)                                                   \
  gl.name = reinterpret_cast<type>(glfwGetProcAddress("gl" #name));                    \
  if (gl.name == nullptr) gl.ok = false;
  ZX_CAPTURE_GL(ZX_CAPTURE_LOAD)
#undef ZX_CAPTURE_LOAD
  if (!gl.ok) Print("screenshots are off: this OpenGL lacks framebuffer reads");
  return gl.ok;
}

// $XDG_PICTURES_DIR/zandrolux/, else ~/Pictures/zandrolux/; "" when there is no home folder.
std::string PictureFolder() {
  std::string base;
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env != nullptr && env[0] == '/') {
    base = env;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) {
    base = std::string(home) + "/Pictures";
  } else {
    return std::string();
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/zandrolux/";
}

// Creates the folder and its missing parents; false (with errno set) when it cannot.
bool MakeFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); at++) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// zandrolux-YYYYMMDD-HHMMSS<suffix>, with -2, -3 ... when that second already has one.
std::string NewFileName(const std::string& folder, const char* suffix) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "zandrolux-%Y%m%d-%H%M%S", &local);
  std::string name = folder + stamp + suffix;
  struct stat st {};
  for (int n = 2; stat(name.c_str(), &st) == 0 && n < 100; n++) {
    name = folder + stamp + "-" + std::to_string(n) + suffix;
  }
  return name;
}

void Say(const std::string& line) {
  std::lock_guard<std::mutex> lock(C().printLock);
  Print(line);
}

// GL rows run bottom-up; the ring keeps them so and the picture turns them over here.
gdImagePtr ImageFrom565(const ClipFrame& f) {
  gdImagePtr im = gdImageCreateTrueColor(f.w, f.h);
  if (im == nullptr) return nullptr;
  for (int y = 0; y < f.h; y++) {
    for (int x = 0; x < f.w; x++) {
      const uint16_t p = f.pixels[static_cast<size_t>(f.h - 1 - y) * f.w + x];
      const int r = ((p >> 11) & 31) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
      im->tpixels[y][x] = gdTrueColor(r, g, b);
    }
  }
  return im;
}

// Worker: the screenshot, from bottom-up RGBA rows as GL gives them.
void WritePng(std::string path, int w, int h, std::vector<uint8_t> rgba) {
  gdImagePtr im = gdImageCreateTrueColor(w, h);
  bool ok = im != nullptr;
  for (int y = 0; ok && y < h; y++) {
    const uint8_t* row = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    for (int x = 0; x < w; x++) im->tpixels[y][x] = gdTrueColor(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
  }
  FILE* file = ok ? std::fopen(path.c_str(), "wb") : nullptr;
  if (file != nullptr) {
    gdImagePng(im, file);
    ok = std::ferror(file) == 0;
    ok = std::fclose(file) == 0 && ok;
  } else {
    ok = false;
  }
  if (im != nullptr) gdImageDestroy(im);
  Say(ok ? "screenshot saved to " + path : "could not save the screenshot to " + path + ": " + std::strerror(errno));
  C().busy = false;
}

// Worker: the clip. Each frame gets its own 256-colour palette from libgd's quantiser; delays
// of 3 and 4 hundredths alternate to average 30 frames a second.
void WriteGif(std::string path, std::vector<ClipFrame> ring, int first, int count) {
  FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file != nullptr;
  for (int i = 0; ok && i < count; i++) {
    gdImagePtr full = ImageFrom565(ring[(first + i) % ring.size()]);
    gdImagePtr pal = full ? gdImageCreatePaletteFromTrueColor(full, 0, 256) : nullptr;
    if (pal == nullptr) {
      ok = false;
    } else {
      if (i == 0) gdImageGifAnimBegin(pal, file, -1, 0);
      gdImageGifAnimAdd(pal, file, 1, 0, 0, i % 3 == 2 ? 4 : 3, gdDisposalNone, nullptr);
    }
    if (pal) gdImageDestroy(pal);
    if (full) gdImageDestroy(full);
  }
  if (file != nullptr) {
    if (ok) gdImageGifAnimEnd(file);
    ok = std::ferror(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
  }
  Say(ok ? "clip saved to " + path : "could not save the clip to " + path + ": " + std::strerror(errno));
  C().busy = false;
}

// Starts `job` on the worker, or says why not. The folder is made here, so a folder that cannot
// be written gives its line at once.
template <typename Job, typename... Args>
bool StartWriter(const char* what, const char* suffix, Job job, Args&&... args) {
  Capture& c = C();
  if (c.busy) {
    Print(std::string("still saving the previous picture: no ") + what + " taken");
    return false;
  }
  const std::string folder = PictureFolder();
  if (folder.empty() || !MakeFolders(folder)) {
    Print(std::string("cannot save a ") + what + ": the folder " + (folder.empty() ? "(no home folder)" : folder) +
          " cannot be made" + (folder.empty() ? "" : std::string(" (") + std::strerror(errno) + ")"));
    return false;
  }
  if (c.worker.joinable()) c.worker.join();
  c.busy = true;
  c.worker = std::thread(job, NewFileName(folder, suffix), std::forward<Args>(args)...);
  return true;
}

// The small framebuffer the ring frames are scaled into: at most 640 wide, and small enough
// that 240 frames of RGB565 fit the budget.
bool PrepareSmall(int fbW, int fbH) {
  Capture& c = C();
  int w = fbW < kClipMaxWidth ? fbW : kClipMaxWidth;
  int h = static_cast<int>(static_cast<long long>(fbH) * w / fbW);
  while (static_cast<size_t>(w) * h * 2 * kRingFrames > kRingBudget) {
    w = w * 15 / 16;
    h = static_cast<int>(static_cast<long long>(fbH) * w / fbW);
  }
  w &= ~1;  // even rows of 2-byte pixels keep the read packed
  if (h < 1 || w < 2) return false;
  if (w == c.smallW && h == c.smallH && c.fbo != 0) return true;
  const Gl& gl = c.gl;
  if (c.fbo == 0) {
    gl.GenFramebuffers(1, &c.fbo);
    gl.GenRenderbuffers(1, &c.rbo);
  }
  gl.BindRenderbuffer(GL_RENDERBUFFER, c.rbo);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, w, h);
  gl.BindFramebuffer(GL_FRAMEBUFFER, c.fbo);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c.rbo);
  const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  c.smallW = w;
  c.smallH = h;
  c.ring.assign(kRingFrames, ClipFrame{});
  c.ringCount = c.ringNext = 0;  // a new size starts a new clip
  return complete;
}

// The notice: stb's small vector font, each of its quads drawn as a rectangle, on a dark panel.
void DrawNotice(int fbW, int fbH) {
  static char vertices[16 * 4 * 400];
  const float scale = fbH >= 720 ? 3.0f : 2.0f, margin = 6 * scale;
  char text[64];
  std::snprintf(text, sizeof text, "%s", C().notice);
  const float w = static_cast<float>(stb_easy_font_width(text)) * scale, h = 7 * scale;
  const float x = static_cast<float>(fbW) - w - 3 * margin, y = static_cast<float>(fbH) - h - 3 * margin;
  SetBlend(0);
  SetColor(0, 0, 0);
  SetAlpha(0.7f);
  DrawRect(x - margin, y - margin, w + 2 * margin, h + 2 * margin);
  SetColor(255, 255, 255);
  SetAlpha(1);
  const int quads = stb_easy_font_print(0, 0, text, nullptr, vertices, sizeof vertices);
  for (int q = 0; q < quads; q++) {
    const float* v = reinterpret_cast<const float*>(vertices + q * 64);  // 4 corners of 16 bytes
    const float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
    DrawRect(x + x0 * scale, y + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale);
  }
}

// One ring frame: the picture, without the bars beside or around it, scaled down.
void GrabClipFrame(int fbW, int fbH) {
  Capture& c = C();
  const Gl& gl = c.gl;
  const viewarea::Pixels pic = viewarea::FitPixels(fbW, fbH);
  if (!PrepareSmall(pic.w, pic.h)) return;
  const bool scissor = gl.IsEnabled(GL_SCISSOR_TEST);
  if (scissor) gl.Disable(GL_SCISSOR_TEST);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, c.fbo);
  gl.BlitFramebuffer(pic.x, pic.y, pic.x + pic.w, pic.y + pic.h, 0, 0, c.smallW, c.smallH, GL_COLOR_BUFFER_BIT,
                     GL_LINEAR);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, c.fbo);
  ClipFrame& f = c.ring[c.ringNext];
  f.w = c.smallW;
  f.h = c.smallH;
  f.pixels.resize(static_cast<size_t>(f.w) * f.h);
  // Read in the framebuffer's own layout (a plain copy for a software renderer, where packing to
  // 5-6-5 takes its slow general path) and pack here.
  c.readBack.resize(static_cast<size_t>(f.w) * f.h * 4);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.ReadPixels(0, 0, f.w, f.h, GL_RGBA, GL_UNSIGNED_BYTE, c.readBack.data());
  PackRgb565(c.readBack.data(), f.pixels.data(), f.pixels.size());
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (scissor) gl.Enable(GL_SCISSOR_TEST);
  c.ringNext = (c.ringNext + 1) % kRingFrames;
  if (c.ringCount < kRingFrames) c.ringCount++;
}

}  // namespace

static void Take(Capture& c, int fbW, int fbH, double now);

void RequestCapture(bool clip) {
  if (clip) {
    C().clipWanted = true;
  } else {
    C().shotWanted = true;
  }
}

void CaptureFrame(int fbW, int fbH) {
  Capture& c = C();
  const double now = glfwGetTime();
  if (c.noticeUntil > 0 && now >= c.noticeUntil) {
    c.noticeUntil = 0;
    glfwSetWindowTitle(Window(), "Zandrolux");
  }
  if (fbW <= 0 || fbH <= 0 || !LoadGl()) return;
  Take(c, fbW, fbH, now);
  if (c.noticeUntil > now) DrawNotice(fbW, fbH);
}

void Take(Capture& c, int fbW, int fbH, double now) {
  if (now >= c.nextGrab) {
    GrabClipFrame(fbW, fbH);
    c.nextGrab = (now - c.nextGrab < 0.1 ? c.nextGrab : now) + 1.0 / kClipFps;
  }
  if (c.shotWanted) {
    c.shotWanted = false;
    // The picture without the bars beside or around it.
    const viewarea::Pixels pic = viewarea::FitPixels(fbW, fbH);
    std::vector<uint8_t> rgba(static_cast<size_t>(pic.w) * pic.h * 4);
    c.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    c.gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    c.gl.ReadPixels(pic.x, pic.y, pic.w, pic.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (StartWriter("screenshot", ".png", WritePng, pic.w, pic.h, std::move(rgba))) {
      c.notice = "Screenshot saved";
      glfwSetWindowTitle(Window(), "Zandrolux - Screenshot saved");
      c.noticeUntil = now + kNoticeSeconds;
    }
  }
  if (c.clipWanted) {
    c.clipWanted = false;
    if (c.ringCount == 0) return;
    // The ring itself goes to the writer (no copy, no stutter); a new one fills from here.
    const int first = (c.ringNext - c.ringCount + kRingFrames) % kRingFrames;
    if (StartWriter("clip", "-clip.gif", WriteGif, std::move(c.ring), first, c.ringCount)) {
      c.ring.clear();
      c.smallW = c.smallH = 0;
      c.notice = "Saving the clip";
      glfwSetWindowTitle(Window(), "Zandrolux - Saving the clip");
      c.noticeUntil = now + kNoticeSeconds;
    }
  }
}

void GrabClipFrameNow(int fbW, int fbH) {
  if (fbW > 0 && fbH > 0 && LoadGl()) GrabClipFrame(fbW, fbH);
}

size_t ClipRingBytes() {
  size_t bytes = 0;
  for (const ClipFrame& f : C().ring) bytes += f.pixels.capacity() * sizeof(uint16_t);
  return bytes;
}

// Waits for a picture still being written, so quitting right after F12 or F9 keeps it.
void FinishCaptures() {
  Capture& c = C();
  if (c.worker.joinable()) c.worker.join();
  if (c.fbo != 0 && c.gl.ok) {
    c.gl.DeleteFramebuffers(1, &c.fbo);
    c.gl.DeleteRenderbuffers(1, &c.rbo);
    c.fbo = c.rbo = 0;
  }
}

}  // namespace zxglfw
