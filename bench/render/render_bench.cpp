// Cost of playing back a full draw list (2,499 entries) on the real renderer, per frame, with the
// draw calls it took; the worst-case list (2,499 rotated 160-pixel frames of one 2560 x 2560
// sheet, every tenth additive) at three window sizes, against a plain batched renderer drawing the
// same list in the same run, with frame time, draw calls and fill; and the main-thread cost of loading each
// of the game's largest ("-hd2") sheets, from LoadImage until the sheet draws. Needs a display of at least
// 1920 x 1080: run it under Xvfb (Xvfb :99 -screen 0 1920x1080x24; DISPLAY=:99 zandrolux_render_bench). The
// playback sheet is generated at start, so those numbers do not depend on the game's art; the loading ones
// read the sheets from data/ beside the program.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#include <stb/stb_image.h>

#include "app/app.h"
#include "platform/framework.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/pixels.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"
#include "platform/glfw/prefault.h"

namespace {

constexpr int kEntries = 2499;  // a full draw list
constexpr int kFrame = 80;      // sheet frames at the "-hd" level: 40 virtual units, 2 pixels each
constexpr float kRect = -3717, kOval = -3716, kLine = -3715;

// Just enough application for the framework to have one registered.
class BenchApp : public c_App {};

struct Entry {
  float code, x, y, rot, a, b;
  int frame;
  float alpha, r, g, b2;
  int blend;
};

ImageHandle g_sheet = 0;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// A sheet of perRow x perRow soft discs in different colours, like a page of sprites with
// transparent corners; premultiplied when asked, as the renderer keeps its textures.
std::vector<unsigned char> SheetPixels(int frame, int perRow, bool premultiplied) {
  const int size = perRow * frame;
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      const int f = (y / frame) * perRow + x / frame;
      const float dx = static_cast<float>(x % frame) - frame / 2.0f,
                  dy = static_cast<float>(y % frame) - frame / 2.0f;
      const float d = std::sqrt(dx * dx + dy * dy) / (frame / 2.0f);
      unsigned char* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      const float a = d >= 1 ? 0 : (d > 0.85f ? (1 - d) / 0.15f : 1);
      const float k = premultiplied ? a : 1;
      p[0] = static_cast<unsigned char>(static_cast<float>(60 + 3 * (f % 64)) * k);
      p[1] = static_cast<unsigned char>(static_cast<float>(255 - 3 * (f % 64)) * k);
      p[2] = static_cast<unsigned char>(static_cast<float>(120 + (f % 8) * 16) * k);
      p[3] = static_cast<unsigned char>(a * 255);
    }
  }
  return px;
}

bool WriteSheet(const std::string& path, int frame, int perRow) {
  const int size = perRow * frame;
  const std::vector<unsigned char> px = SheetPixels(frame, perRow, false);
  return stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

// A frame of the menu or a busy game: mostly sprites, some rectangles, ovals and lines, and a few
// runs of additively blended sprites (glows and particles).
std::vector<Entry> MixedList() {
  std::vector<Entry> list;
  SetSeed(99);
  list.push_back({kRect, -1, -1, 0, 642, 482, 0, 1, 20, 30, 60, 1});
  for (int i = 1; i < kEntries; i++) {
    const int kind = i % 32;
    const int blend = (i / 600) % 2 == 1 && i % 600 < 80 ? 3 : 1;  // two additive runs
    Entry e{};
    e.x = Rnd(0, 640);
    e.y = Rnd(0, 480);
    e.alpha = Rnd(0.3f, 1);
    e.r = Rnd(100, 255);
    e.g = Rnd(100, 255);
    e.b2 = Rnd(100, 255);
    e.blend = blend;
    if (kind == 7 || kind == 19) {
      e.code = kRect;
      e.a = Rnd(4, 60);
      e.b = Rnd(4, 40);
    } else if (kind == 11) {
      e.code = kOval;
      e.a = Rnd(2, 20);
      e.b = Rnd(2, 20);
    } else if (kind == 27) {
      e.code = kLine;
      e.a = Rnd(0, 640);
      e.b = Rnd(0, 480);
    } else {
      e.code = 0;
      e.rot = (i % 3 == 0) ? Rnd(0, 360) : 0;
      e.a = e.b = Rnd(0.5f, 1.5f);
      e.frame = static_cast<int>(Rnd(0, 64));
    }
    list.push_back(e);
  }
  return list;
}

// The worst case: a 2560 x 2560 sheet of 16 x 16 frames of 160 pixels (the "-hd2" level of a
// 40-unit sprite), drawn 2,499 times at 40 virtual units, rotated and tinted, every tenth one
// additive, so the blend mode changes all through the list.
constexpr int kBigFrame = 160, kBigPerRow = 16;
ImageHandle g_bigSheet = 0;

struct Sprite {
  float x, y, rot, alpha, r, g, b;
  int frame;
  bool additive;
};

std::vector<Sprite> WorstList() {
  std::vector<Sprite> list;
  SetSeed(7);
  for (int i = 0; i < kEntries; i++) {
    list.push_back({Rnd(0, 640), Rnd(0, 480), Rnd(0, 360), Rnd(0.5f, 1), Rnd(100, 255), Rnd(100, 255),
                    Rnd(100, 255), static_cast<int>(Rnd(0, kBigPerRow * kBigPerRow)), i % 10 == 5});
  }
  return list;
}

// How the game fits the virtual 640 x 480 screen into the window: scaled to fit, centred.
struct Fit {
  float scale, x, y;
};
Fit FitWindow() {
  const float w = static_cast<float>(DeviceWidth()), h = static_cast<float>(DeviceHeight());
  const float s = std::min(w / 640, h / 480);
  return {s, (w - 640 * s) / 2, (h - 480 * s) / 2};
}

// Sprites of one sheet in one blend mode, all turned (so all filtered) at scales that need
// different mip levels: still one draw call.
std::vector<Entry> OneBatchList() {
  std::vector<Entry> list;
  for (Entry e : MixedList()) {
    if (e.code != 0) continue;
    e.blend = 1;
    e.rot = e.rot == 0 ? 15 : e.rot;
    list.push_back(e);
  }
  return list;
}

// The same calls the game's render makes for each entry, at a 640 x 480 window (scale 1) with
// "-hd" art (image scale 0.5).
void Play(const std::vector<Entry>& list) {
  for (const Entry& e : list) {
    SetAlpha(e.alpha);
    SetColor(e.r, e.g, e.b2);
    SetBlend(0);
    if (e.blend == 3) SetBlend(1);
    if (e.code == kRect) {
      DrawRect(e.x, e.y, e.a, e.b);
    } else if (e.code == kOval) {
      DrawOval(e.x - e.a, e.y - e.b, 2 * e.a, 2 * e.b);
    } else if (e.code == kLine) {
      DrawLine(e.x, e.y, e.a, e.b);
    } else {
      DrawImage(g_sheet, e.x, e.y, e.rot, e.a * 0.5f, e.b * 0.5f, e.frame);
    }
  }
}

void RunFrames(benchmark::State& state, const std::vector<Entry>& list) {
  for (auto _ : state) {
    BeginGlfwFrame();
    Play(list);
    EndGlfwFrame();
  }
  state.counters["draw_calls"] = GlfwDrawCallsLastFrame();
  state.counters["entries"] = static_cast<double>(list.size());
}

void BM_PlaybackMixed(benchmark::State& state) {
  RunFrames(state, MixedList());
}

void BM_PlaybackOneSheet(benchmark::State& state) {
  RunFrames(state, OneBatchList());
  if (GlfwDrawCallsLastFrame() != 1)
    state.SkipWithError("one sheet's turned sprites in one blend mode took more than one draw call");
}

BENCHMARK(BM_PlaybackMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaybackOneSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the worst case, against a plain batched renderer ----

// The plain way of drawing the same list, as a yardstick: one GL_LINEAR texture of the whole
// sheet without mipmaps, quads expanded on the CPU, one draw call per run of one blend mode.
struct Plain {
  unsigned program = 0, vao = 0, vbo = 0, texture = 0;
  int toClip = -1;
  std::vector<float> vertices;  // x, y, u, v, r, g, b, a
  int drawCalls = 0;
};
Plain g_plain;

unsigned PlainShader(unsigned kind, const char* source) {
  const unsigned s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  return s;
}

bool OpenPlain(const std::vector<unsigned char>& rgba, int size) {
  Plain& p = g_plain;
  const unsigned vs = PlainShader(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
uniform vec2 u_toClip;
out vec2 v_uv;
out vec4 v_col;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  gl_Position = vec4(a_pos.x * u_toClip.x - 1.0, 1.0 - a_pos.y * u_toClip.y, 0.0, 1.0);
})");
  const unsigned fs = PlainShader(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
out vec4 o_col;
void main() { o_col = texture(u_tex, v_uv) * v_col; })");
  p.program = gl::CreateProgram();
  gl::AttachShader(p.program, vs);
  gl::AttachShader(p.program, fs);
  gl::LinkProgram(p.program);
  int linked = 0;
  gl::GetProgramiv(p.program, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  p.toClip = gl::GetUniformLocation(p.program, "u_toClip");
  gl::GenVertexArrays(1, &p.vao);
  gl::BindVertexArray(p.vao);
  gl::GenBuffers(1, &p.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, p.vbo);
  for (unsigned i = 0; i < 3; i++) {
    const int n[3] = {2, 2, 4};
    const size_t at[3] = {0, 8, 16};
    gl::VertexAttribPointer(i, n[i], GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(at[i]));
    gl::EnableVertexAttribArray(i);
  }
  gl::GenTextures(1, &p.texture);
  gl::BindTexture(GL_TEXTURE_2D, p.texture);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  gl::BindVertexArray(0);
  return true;
}

void ClosePlain() {
  Plain& p = g_plain;
  gl::DeleteTextures(1, &p.texture);
  gl::DeleteBuffers(1, &p.vbo);
  gl::DeleteVertexArrays(1, &p.vao);
  gl::DeleteProgram(p.program);
}

void PlainFrame(const std::vector<Sprite>& list) {
  Plain& p = g_plain;
  const Fit fit = FitWindow();
  const int fbW = DeviceWidth(), fbH = DeviceHeight();
  gl::Viewport(0, 0, fbW, fbH);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::UseProgram(p.program);
  gl::Uniform2f(p.toClip, 2.0f / static_cast<float>(fbW), 2.0f / static_cast<float>(fbH));
  gl::BindVertexArray(p.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, p.vbo);
  gl::BindTexture(GL_TEXTURE_2D, p.texture);
  gl::Enable(GL_BLEND);
  p.vertices.clear();
  std::vector<std::pair<int, bool>> runs;  // (first vertex, additive)
  const float size = static_cast<float>(kBigFrame * kBigPerRow);
  for (const Sprite& s : list) {
    if (runs.empty() || runs.back().second != s.additive) {
      runs.push_back({static_cast<int>(p.vertices.size() / 8), s.additive});
    }
    float xs[4], ys[4];
    const float scale = fit.scale * 40.0f / kBigFrame;
    zxglfw::ImageCorners(fit.x + s.x * fit.scale, fit.y + s.y * fit.scale, s.rot, scale, scale, kBigFrame,
                         kBigFrame, true, xs, ys);
    const float fx = static_cast<float>(s.frame % kBigPerRow * kBigFrame),
                fy = static_cast<float>(s.frame / kBigPerRow * kBigFrame);
    const float u[4] = {fx / size, (fx + kBigFrame) / size, (fx + kBigFrame) / size, fx / size};
    const float v[4] = {fy / size, fy / size, (fy + kBigFrame) / size, (fy + kBigFrame) / size};
    const float a = s.alpha;
    for (int k : {0, 1, 2, 0, 2, 3}) {
      p.vertices.insert(p.vertices.end(),
                        {xs[k], ys[k], u[k], v[k], s.r / 255 * a, s.g / 255 * a, s.b / 255 * a, a});
    }
  }
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(float)),
                 p.vertices.data(), GL_STREAM_DRAW);
  p.drawCalls = 0;
  const int total = static_cast<int>(p.vertices.size() / 8);
  for (size_t i = 0; i < runs.size(); i++) {
    const int end = i + 1 < runs.size() ? runs[i + 1].first : total;
    gl::BlendFunc(GL_ONE, runs[i].second ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl::DrawArrays(GL_TRIANGLES, runs[i].first, end - runs[i].first);
    p.drawCalls++;
  }
  gl::BindVertexArray(0);
  glfwSwapBuffers(zxglfw::Window());
}

void OursFrame(const std::vector<Sprite>& list) {
  const Fit fit = FitWindow();
  const float scale = fit.scale * 40.0f / kBigFrame;
  BeginGlfwFrame();
  for (const Sprite& s : list) {
    SetAlpha(s.alpha);
    SetColor(s.r, s.g, s.b);
    SetBlend(s.additive ? 1 : 0);
    DrawImage(g_bigSheet, fit.x + s.x * fit.scale, fit.y + s.y * fit.scale, s.rot, scale, scale, s.frame);
  }
  EndGlfwFrame();
}

void SizeWindow(int w, int h) {
  SetGlfwWindow(w, h, 0, 0, 0, 0, 0, 0, false);
  for (int i = 0; i < 50 && (DeviceWidth() != w || DeviceHeight() != h); i++) {
    glfwPollEvents();
    BeginGlfwFrame();
    EndGlfwFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Mean frame time and process CPU time (the software renderer's threads included) per frame, per
// (window, renderer), for the ratios printed at the end. On a busy machine the CPU time is the
// steadier yardstick of the two.
struct WorstResult {
  int w, h;
  double ours = 0, plain = 0, oursCpu = 0, plainCpu = 0;
};
std::vector<WorstResult> g_worst;

void BM_WorstCase(benchmark::State& state, int w, int h, bool plain) {
  SizeWindow(w, h);
  if (DeviceWidth() != w || DeviceHeight() != h) {
    state.SkipWithError("the window did not take the size (is the screen big enough?)");
    return;
  }
  const std::vector<Sprite> list = WorstList();
  double fill = 0;
  int calls = 0;
  Clock::duration spent{};
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (plain) {
      PlainFrame(list);
    } else {
      OursFrame(list);
    }
    spent += Clock::now() - start;
  }
  if (plain) {
    calls = g_plain.drawCalls;
    const float side = FitWindow().scale * 40.0f;
    fill = static_cast<double>(side) * side * static_cast<double>(list.size());
  } else {
    calls = GlfwDrawCallsLastFrame();
    fill = GlfwFillLastFrame();
  }
  const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  const double ms = Ms(spent) / n, cpuMs = (ProcessCpuMs() - cpu0) / n;
  WorstResult* row = nullptr;
  for (WorstResult& r : g_worst) {
    if (r.w == w && r.h == h) row = &r;
  }
  if (row == nullptr) row = &g_worst.emplace_back(WorstResult{w, h});
  (plain ? row->plain : row->ours) = ms;
  (plain ? row->plainCpu : row->oursCpu) = cpuMs;
  state.counters["cpu_ms_all_threads"] = cpuMs;
  state.counters["draw_calls"] = calls;
  state.counters["fill_Mpx"] = fill / 1e6;
  state.counters["fill_screens"] = fill / (static_cast<double>(w) * h);
}

// ---- loading the "-hd2" sheets ----

// The sheets as the staged loader asks for them at the largest resolution level.
struct Sheet {
  const char* file;
  int frameW, frameH, frames;
};
constexpr Sheet kHd2Sheets[] = {
    {"menu-hd2.png", 1024, 1024, 4},
    {"BadgesA-hd2.png", 256, 256, 64},
    {"games-hd2.png", 128, 128, 64},
    {"bars-hd2.png", 512, 128, 16},
    {"sprt_0-hd2.png", 160, 160, 64},
    {"logo-hd2.png", 1024, 512, 1},
    {"common/QeltLogo-hd2.png", 1024, 1024, 1},
};

// Whether the image draws anything yet: one frame with just that image in it.
bool Draws(ImageHandle image) {
  BeginGlfwFrame();
  SetAlpha(1);
  SetBlend(0);
  DrawImage(image, 100, 100, 0, 0.1f, 0.1f, 0);
  EndGlfwFrame();
  return GlfwDrawCallsLastFrame() > 0;
}

// One iteration is one load as the game does it: the LoadImage call in a loader step, then one
// UpdateAsyncEvents per update (every 1/60 s) until the sheet draws. The time reported is the
// main thread's share only; worst_ms is the slowest single call of all, updates how many updates
// the sheet took to become drawable.
void BM_LoadHd2(benchmark::State& state, Sheet sheet) {
  constexpr auto kUpdate = std::chrono::microseconds(16667);
  constexpr int kGiveUp = 600;  // ten seconds of updates
  double worst = 0, updatesSum = 0, loadSum = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const ImageHandle image = LoadImage(sheet.file, sheet.frameW, sheet.frameH, sheet.frames, 1);
    const Clock::time_point loaded = Clock::now();
    if (image == 0) {
      state.SkipWithError("the sheet did not load (is data/ beside the benchmark?)");
      break;
    }
    double mainThread = Ms(loaded - start);
    worst = std::max(worst, mainThread);
    loadSum += mainThread;
    int updates = 0;
    while (!Draws(image) && updates < kGiveUp) {
      std::this_thread::sleep_until(start + (updates + 1) * kUpdate);
      const Clock::time_point before = Clock::now();
      UpdateAsyncEvents();
      const double call = Ms(Clock::now() - before);
      worst = std::max(worst, call);
      mainThread += call;
      updates++;
    }
    if (updates == kGiveUp) state.SkipWithError("the sheet never became drawable");
    updatesSum += updates;
    state.SetIterationTime(mainThread / 1000.0);
    DiscardImage(image);
  }
  const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  state.counters["worst_ms"] = worst;
  state.counters["load_call_ms"] = loadSum / n;
  state.counters["updates"] = updatesSum / n;
}

void RegisterWorstCaseBenchmarks() {
  const int sizes[3][2] = {{640, 480}, {1280, 960}, {1920, 1080}};
  for (const auto& size : sizes) {
    for (const bool plain : {true, false}) {
      const std::string name = std::string("BM_WorstCase/") + (plain ? "plain/" : "ours/") +
                               std::to_string(size[0]) + "x" + std::to_string(size[1]);
      benchmark::RegisterBenchmark(name.c_str(), BM_WorstCase, size[0], size[1], plain)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(1.0);
    }
  }
}

void RegisterLoadBenchmarks() {
  for (const Sheet& sheet : kHd2Sheets) {
    benchmark::RegisterBenchmark((std::string("BM_LoadHd2/") + sheet.file).c_str(), BM_LoadHd2, sheet)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(8);
  }
}

// ---- every screen of the real game ----

// With --screens the benchmark opens the game itself in a w x h window (with the art it picks
// there, from data/ beside the benchmark) and, for the menu, the pause panel and every built
// game, runs one update and one render back to back, as the loop does when frames are due.
// It reports frames per second and the CPU time of the whole process per frame (the software
// renderer's threads included), with the draw calls and the fill of the last frame.
int RunScreens(int w, int h, int frames) {
  if (!OpenGlfwWindow(false)) return 1;
  SetGlfwVsync(false);
  SizeWindow(w, h);
  std::unique_ptr<c_MyApp> app(c_MyApp::m_new());
  app->p_OnCreate();
  auto frame = [&app] {
    zxglfw::BeforeUpdate();
    app->p_OnUpdate();
    zxglfw::AfterUpdate();
    BeginGlfwFrame();
    app->p_OnRender();
    EndGlfwFrame();
  };
  // The art loads over the first updates, and again for the window's size.
  for (int i = 0; i < 60 || (i < 1200 && app->m_Reload != 0); i++) frame();
  std::printf("%-10s %8s %12s %10s %12s %16s\n", "screen", "fps", "cpu_ms/frame", "draw_calls", "fill_screens",
              "filtered_screens");
  auto measure = [&](const std::string& name) {
    const double cpu0 = ProcessCpuMs();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; i++) frame();
    const double ms = Ms(Clock::now() - start);
    std::printf("%-10s %8.1f %12.2f %10d %12.2f %16.2f\n", name.c_str(), 1000.0 * frames / ms,
                (ProcessCpuMs() - cpu0) / frames, GlfwDrawCallsLastFrame(),
                GlfwFillLastFrame() / (static_cast<double>(w) * h),
                zxglfw::FilteredFillLastFrame() / (static_cast<double>(w) * h));
    std::fflush(stdout);
  };
  // Every new pairing of shader and blend mode is compiled on its first draw: measure the menu
  // once it has shown for a while, as a player sees it.
  for (int i = 0; i < 120; i++) frame();
  measure("menu");
  for (int game = 1; game <= 26; game++) {
    app->m_Game = game;
    app->m_Mode = 11;
    for (int i = 0; i < 300 && (app->m_Mode != 10 || app->m_Reload != 0); i++) frame();
    for (int i = 0; i < 30; i++) frame();
    if (app->m_Mode != 10) {
      std::printf("%-10c did not start\n", 'A' + game - 1);
      continue;
    }
    measure(std::string(1, static_cast<char>('A' + game - 1)));
    if (game == 1) {
      // The pause panel over game A, slid in.
      app->m_Paused = 1;
      app->m_PauseSlide = 1;
      app->m_PauseChoice = 0;
      for (int i = 0; i < 30; i++) frame();
      measure("pause");
      app->m_Paused = 0;
      app->m_PauseSlide = 0;
    }
  }
  app.reset();
  CloseGlfwWindow();
  return 0;
}

// ---- start-up ----

// A line of /proc/self/status in MiB ("VmRSS" resident now, "VmHWM" the most it has been).
double StatusMiB(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  double kib = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':' && std::sscanf(line + n + 1, "%lf", &kib) == 1) {
      break;
    }
  }
  std::fclose(f);
  return kib / 1024;
}

// Start-up is timed in fresh processes, as a player gets it: the benchmark runs itself again
// with --startup-child and reads the "@name value" lines the child prints. The clock starts just
// before the child's exec (ZX_STARTUP_T0, in CLOCK_MONOTONIC nanoseconds), so loading the program
// and its libraries counts too.
double MsSinceExec() {
  static const long long t0 = [] {
    const char* env = std::getenv("ZX_STARTUP_T0");
    return env != nullptr ? std::atoll(env) : 0LL;
  }();
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec - t0) / 1e6;
}

void Report(const char* name, double value) {
  std::printf("@%s %.3f\n", name, value);
  std::fflush(stdout);
}

// The floor: what any program pays here for a 640 x 480 window with an OpenGL 3.3 context and one
// cleared frame on screen (the GL driver is loaded and set up inside glfwCreateWindow).
int StartupChildBare() {
  Report("main", MsSinceExec());
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(640, 480, "bare", nullptr, nullptr);
  if (window == nullptr) return 1;
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  Report("window", MsSinceExec());
  const auto clear = reinterpret_cast<void (*)(unsigned)>(glfwGetProcAddress("glClear"));
  glfwShowWindow(window);
  clear(GL_COLOR_BUFFER_BIT);
  glfwSwapBuffers(window);
  Report("frame", MsSinceExec());
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}

// The game's own start, step by step as main goes through it; the first frame comes from the
// real loop.
int StartupChildGame() {
  Report("main", MsSinceExec());
  if (!OpenGlfwWindow(true)) return 1;
  Report("window", MsSinceExec());
  std::unique_ptr<c_MyApp> app(c_MyApp::m_new());
  CreateGlfwApp(*app);
  Report("created", MsSinceExec());
  LimitGlfwLoop(0, 1);
  RunGlfwLoop(*app);
  Report("frame", MsSinceExec());
  StopChannel(0);  // waits for the sound device, opened alongside since the window's start
  Report("sound", MsSinceExec());
  app.reset();
  CloseGlfwWindow();
  return 0;
}

// The game as main starts it in the open window, run by the real loop a given time at once.
struct RealGame {
  std::unique_ptr<c_MyApp> app{c_MyApp::m_new()};
  // As main does: the grid store's pages come in two seconds after the start.
  PagesInBackground store{app->m_Store.data(), sizeof(float) * app->m_Store.size(), std::chrono::seconds(2)};
  RealGame() { CreateGlfwApp(*app); }
  void Run(double seconds) {
    LimitGlfwLoop(seconds, 0);
    RunGlfwLoop(*app);
  }
};

// Memory at the art level that a w x h window picks: on the menu once its art has loaded, and
// again after game A has started (its sheets, and the grid store every game clears).
int StartupChildMemory(int w, int h) {
  if (!OpenGlfwWindow(true)) return 1;
  SizeWindow(w, h);
  auto game = std::make_unique<RealGame>();
  std::unique_ptr<c_MyApp>& app = game->app;
  auto run = [&game](double seconds) { game->Run(seconds); };
  for (int i = 0; i < 40 && (i < 5 || app->m_Reload != 0); i++) run(0.5);
  run(1);
  Report("level", app->m_ResLevel);
  Report("menu", StatusMiB("VmRSS"));
  app->m_Game = 1;
  app->m_Mode = 11;
  for (int i = 0; i < 20 && (i < 2 || app->m_Mode != 10 || app->m_Reload != 0); i++) run(0.5);
  run(1);
  Report("game", StatusMiB("VmRSS"));
  Report("peak", StatusMiB("VmHWM"));
  game.reset();
  CloseGlfwWindow();
  return 0;
}

// Runs this program again with `args`; the values it reported by name, empty when it failed.
std::map<std::string, double> RunChild(const std::vector<std::string>& args) {
  std::map<std::string, double> values;
  int out[2];
  if (pipe(out) != 0) return values;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);  // the sound library's complaints, once per run
    std::vector<char*> argv{const_cast<char*>("zandrolux_render_bench")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const std::string t0 = std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    setenv("ZX_STARTUP_T0", t0.c_str(), 1);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return values;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  size_t at = 0;
  while ((at = text.find('@', at)) != std::string::npos) {
    char name[64];
    double value = 0;
    if (std::sscanf(text.c_str() + at + 1, "%63s %lf", name, &value) == 2) values[name] = value;
    at++;
  }
  return values;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// With --startup the benchmark times the game's start from the program's start up to its first
// frame on screen, next to the bare window and context that any program pays for here, in
// fresh processes taken in turns (the median and the best of several); then the resident memory
// at each art level, one process per level (or only at w x h when given).
int RunStartup(int w, int h) {
  constexpr int kRuns = 7;
  std::map<std::string, std::vector<double>> bare, game;
  for (int run = 0; run < kRuns; run++) {
    for (auto* into : {&bare, &game}) {
      const auto values = RunChild({"--startup-child", into == &bare ? "bare" : "game"});
      if (values.empty()) {
        std::printf("a start-up run failed (see zandrolux_render_bench --startup-child %s)\n",
                    into == &bare ? "bare" : "game");
        return 1;
      }
      for (const auto& [name, value] : values) (*into)[name].push_back(value);
    }
  }
  std::printf("start-up of a 640x480 window, ms after the program was started (%d runs each)\n", kRuns);
  std::printf("%-34s %8s %8s\n", "", "median", "best");
  const auto best = [](const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
  };
  const auto row = [&best](const char* what, const std::vector<double>& v) {
    std::printf("%-34s %8.1f %8.1f\n", what, Median(v), best(v));
  };
  row("bare: program loaded", bare["main"]);
  row("bare: window and GL context", bare["window"]);
  row("bare window and context on screen", bare["frame"]);
  row("game: program loaded", game["main"]);
  row("game: window and GL context", game["window"]);
  row("game: created", game["created"]);
  row("game: first frame on screen", game["frame"]);
  row("game: sound device ready", game["sound"]);
  std::printf("%-34s %8.1f\n", "game's first frame minus bare",
              Median(game["frame"]) - Median(bare["frame"]));
  std::printf(
      "(bare: this program opening only that window and context, with one cleared frame:\n"
      " the least a game with a window takes here)\n");

  struct Size {
    int w, h;
  };
  std::vector<Size> sizes = {{600, 450}, {640, 480}, {1280, 960}};  // art levels 1, 2 and 4
  if (w > 0 && h > 0) sizes = {{w, h}};
  std::printf("\nresident memory, MiB: the menu with its art in, after game A has started, and the peak\n");
  std::printf("%-10s %6s %8s %8s %8s\n", "window", "level", "menu", "game A", "peak");
  for (const Size& s : sizes) {
    const auto values = RunChild({"--startup-child", "memory", std::to_string(s.w), std::to_string(s.h)});
    if (values.empty()) {
      std::printf("%4dx%-5d did not run\n", s.w, s.h);
      continue;
    }
    const auto get = [&values](const char* name) {
      const auto it = values.find(name);
      return it == values.end() ? 0.0 : it->second;
    };
    std::printf("%4dx%-5d %6.0f %8.0f %8.0f %8.0f\n", s.w, s.h, get("level"), get("menu"), get("game"),
                get("peak"));
  }
  return 0;
}

int RunStartupChild(int argc, char** argv) {
  const std::string kind = argc >= 3 ? argv[2] : "";
  if (kind == "bare") return StartupChildBare();
  if (kind == "game") return StartupChildGame();
  if (kind == "memory" && argc >= 5) return StartupChildMemory(std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: zandrolux_render_bench --startup-child bare | game | memory W H\n");
  return 2;
}

// ---- the idle menu ----

// CPU time of each thread of this process, in ms, by thread name (the software renderer's threads
// are called llvmpipe-N).
std::map<std::string, double> ThreadCpuMs() {
  std::map<std::string, double> byName;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return byName;
  const double msPerTick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    FILE* f = std::fopen((std::string("/proc/self/task/") + e->d_name + "/stat").c_str(), "r");
    if (f == nullptr) continue;
    char line[1024] = {};
    const bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* open = std::strchr(line, '(');
    const char* close = std::strrchr(line, ')');
    if (!got || open == nullptr || close == nullptr) continue;
    unsigned long long utime = 0, stime = 0;
    // After the name: the state, fields 4 to 13, then utime and stime.
    const char* format = "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu";
    if (std::sscanf(close + 2, format, &utime, &stime) != 2) continue;
    const std::string name(open + 1, close);
    byName[name.rfind("llvmpipe", 0) == 0 ? "renderer threads" : name] +=
        static_cast<double>(utime + stime) * msPerTick;
  }
  closedir(dir);
  return byName;
}

// With --idle the benchmark opens the game as the player does (w x h, 640 x 480 by default),
// lets the menu settle for ten seconds, then runs the real loop on the idle menu for the given
// seconds and reports the frames per second and the CPU it took: the whole process, and per thread.
int RunIdle(int w, int h, double seconds) {
  if (!OpenGlfwWindow(true)) return 1;
  if (w != 640 || h != 480) SizeWindow(w, h);
  auto game = std::make_unique<RealGame>();
  std::unique_ptr<c_MyApp>& app = game->app;
  auto run = [&game](double s) { game->Run(s); };
  // Ten seconds first, as the menu settles: the art loads, the loop finds out whether the display
  // paces the swaps, the grid store comes in and the clip ring (8 s) fills once.
  for (int i = 0; i < 60 && (i < 20 || app->m_Reload != 0); i++) run(0.5);
  const std::map<std::string, double> threads0 = ThreadCpuMs();
  const double cpu0 = ProcessCpuMs();
  const int frames0 = GlfwFramesShown();
  const Clock::time_point start = Clock::now();
  run(seconds);
  const double wallMs = Ms(Clock::now() - start);
  const double cpuMs = ProcessCpuMs() - cpu0;
  const int frames = GlfwFramesShown() - frames0;
  std::printf("idle menu at %dx%d for %.1f s: %.1f frames per second, %.2f ms of CPU per frame\n",
              DeviceWidth(), DeviceHeight(), wallMs / 1000, 1000.0 * frames / wallMs,
              frames > 0 ? cpuMs / frames : 0);
  std::printf("%-24s %6.2f cores\n", "whole process", cpuMs / wallMs);
  for (const auto& [name, ms] : ThreadCpuMs()) {
    const auto before = threads0.find(name);
    const double spent = ms - (before == threads0.end() ? 0 : before->second);
    if (spent > 0) std::printf("  %-22s %6.2f cores\n", name.c_str(), spent / wallMs);
  }
  game.reset();
  CloseGlfwWindow();
  return 0;
}

// ---- fill saved by trimming ----

// With --trim the benchmark reports, for each of the game's largest sheets, how much of its
// frames' area the trimmed rectangles still cover (with the margin the renderer keeps), and the
// trimmed outlines with their corners cut, drawn at their own size (corners are only cut where
// that hides enough pixels to pay for the extra triangles).
int RunTrim(const std::string& data) {
  std::printf("%-26s %7s %10s %13s\n", "sheet", "frames", "rect_kept", "outline_kept");
  for (const Sheet& sheet : kHd2Sheets) {
    int w = 0, h = 0, comp = 0;
    stbi_uc* px = stbi_load((data + sheet.file).c_str(), &w, &h, &comp, 4);
    if (px == nullptr) {
      std::printf("%-26s could not be read\n", sheet.file);
      continue;
    }
    const std::vector<zxglfw::FrameTrim> trims = zxglfw::TrimFrames(px, w, h, sheet.frameW, sheet.frameH, 4);
    stbi_image_free(px);
    double kept = 0, outlined = 0;
    const int frames = std::min(sheet.frames, static_cast<int>(trims.size()));
    for (int f = 0; f < frames; f++) {
      const zxglfw::FrameTrim& t = trims[static_cast<size_t>(f)];
      if (t.Empty()) continue;
      kept += static_cast<double>(t.x1 - t.x0) * (t.y1 - t.y0);
      float x[8], y[8];
      const int n = zxglfw::TrimCorners(t, 1, x, y);
      double area = 0;
      for (int i = 0; i < n; i++) area += x[i] * y[(i + 1) % n] - x[(i + 1) % n] * y[i];
      outlined += std::fabs(area) / 2;
    }
    const double whole = static_cast<double>(sheet.frameW) * sheet.frameH * frames;
    std::printf("%-26s %7d %9.0f%% %12.0f%%\n", sheet.file, frames, 100 * kept / whole, 100 * outlined / whole);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--screens") {
    const int w = argc >= 4 ? std::atoi(argv[2]) : 1280, h = argc >= 4 ? std::atoi(argv[3]) : 960;
    return RunScreens(w, h, argc >= 5 ? std::atoi(argv[4]) : 120);
  }
  if (argc >= 2 && std::string(argv[1]) == "--startup") {
    return RunStartup(argc >= 4 ? std::atoi(argv[2]) : 0, argc >= 4 ? std::atoi(argv[3]) : 0);
  }
  if (argc >= 2 && std::string(argv[1]) == "--startup-child") return RunStartupChild(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "--idle") {
    const int w = argc >= 4 ? std::atoi(argv[2]) : 640, h = argc >= 4 ? std::atoi(argv[3]) : 480;
    return RunIdle(w, h, argc >= 5 ? std::atof(argv[4]) : 10);
  }
  // The generated sheet lives in a folder of its own, which also links to the game's "-hd2"
  // sheets in data/ beside the benchmark (or in ZANDROLUX_DATA when that is set).
  std::string gameData;
  if (const char* env = std::getenv("ZANDROLUX_DATA")) {
    gameData = std::string(env) + "/";
  } else {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return 1;
    exe[n] = 0;
    gameData = std::string(exe).substr(0, std::string(exe).rfind('/') + 1) + "data/";
  }
  if (argc >= 2 && std::string(argv[1]) == "--trim") return RunTrim(gameData);
  char folder[] = "/tmp/zandrolux-render-bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string dir = folder;
  const std::string sheet = dir + "/sheet.png", bigSheet = dir + "/big.png";
  mkdir((dir + "/common").c_str(), 0700);
  for (const Sheet& s : kHd2Sheets) {
    if (symlink((gameData + s.file).c_str(), (dir + "/" + s.file).c_str()) != 0) return 1;
  }
  setenv("ZANDROLUX_DATA", folder, 1);
  if (!WriteSheet(sheet, kFrame, 8) || !WriteSheet(bigSheet, kBigFrame, kBigPerRow)) {
    std::fprintf(stderr, "could not write the test sheet\n");
    return 1;
  }
  if (!OpenGlfwWindow(false)) return 1;
  SetGlfwVsync(false);
  BenchApp app;
  g_sheet = LoadImage("sheet.png", kFrame, kFrame, 64, 1);
  g_bigSheet = LoadImage("big.png", kBigFrame, kBigFrame, kBigPerRow * kBigPerRow, 1);
  // Images may finish loading over the next updates: pump until the sheets draw.
  for (int i = 0; i < 1200 && g_sheet != 0 && g_bigSheet != 0 && !(Draws(g_sheet) && Draws(g_bigSheet));
       i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    UpdateAsyncEvents();
  }
  std::remove(sheet.c_str());
  std::remove(bigSheet.c_str());
  if (g_sheet == 0 || !Draws(g_sheet) || g_bigSheet == 0 || !Draws(g_bigSheet)) {
    std::fprintf(stderr, "could not load the test sheets\n");
    return 1;
  }
  if (!OpenPlain(SheetPixels(kBigFrame, kBigPerRow, true), kBigFrame * kBigPerRow)) {
    std::fprintf(stderr, "the plain renderer's shaders did not build\n");
    return 1;
  }
  RegisterWorstCaseBenchmarks();
  RegisterLoadBenchmarks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The yardstick: our frame time as a share of the plain renderer's, per window size.
  for (const WorstResult& r : g_worst) {
    if (r.ours > 0 && r.plain > 0) {
      std::printf("worst case %dx%d: ours %.2f ms, plain %.2f ms, ratio %.2fx; CPU ours %.2f ms, plain %.2f ms, ratio %.2fx\n",
                  r.w, r.h, r.ours, r.plain, r.ours / r.plain, r.oursCpu, r.plainCpu,
                  r.plainCpu > 0 ? r.oursCpu / r.plainCpu : 0);
    }
  }
  ClosePlain();
  CloseGlfwWindow();
  for (const Sheet& s : kHd2Sheets) std::remove((dir + "/" + s.file).c_str());
  rmdir((dir + "/common").c_str());
  rmdir(folder);
  return 0;
}
