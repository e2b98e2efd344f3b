// Cost of playing back a full draw list (2,499 entries) on the real renderer, per frame, with the
// draw calls it took. Needs a display: run it under Xvfb (DISPLAY=:99 zandrolux_render_bench).
// The sprite sheet is generated at start, so the numbers do not depend on the game's art.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/framework.h"
#include "platform/glfw/glfw_backend.h"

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

// An 8 x 8 sheet of soft discs in different colours, like a page of sprites with transparent
// corners.
bool WriteSheet(const std::string& path) {
  const int size = 8 * kFrame;
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      const int f = (y / kFrame) * 8 + x / kFrame;
      const float dx = static_cast<float>(x % kFrame) - kFrame / 2.0f, dy = static_cast<float>(y % kFrame) - kFrame / 2.0f;
      const float d = std::sqrt(dx * dx + dy * dy) / (kFrame / 2.0f);
      unsigned char* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = static_cast<unsigned char>(60 + 3 * f);
      p[1] = static_cast<unsigned char>(255 - 3 * f);
      p[2] = static_cast<unsigned char>(120 + (f % 8) * 16);
      p[3] = static_cast<unsigned char>(d >= 1 ? 0 : (d > 0.85f ? (1 - d) / 0.15f * 255 : 255));
    }
  }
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

// Every entry on one sheet with one blend mode, shapes included.
std::vector<Entry> OneBatchList() {
  std::vector<Entry> list = MixedList();
  for (Entry& e : list) e.blend = 1;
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

void BM_PlaybackMixed(benchmark::State& state) { RunFrames(state, MixedList()); }

void BM_PlaybackOneSheet(benchmark::State& state) {
  RunFrames(state, OneBatchList());
  if (GlfwDrawCallsLastFrame() != 1) state.SkipWithError("one sheet and one blend mode took more than one draw call");
}

BENCHMARK(BM_PlaybackMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaybackOneSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/zandrolux-render-bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string sheet = std::string(folder) + "/sheet.png";
  setenv("ZANDROLUX_DATA", folder, 1);
  if (!WriteSheet(sheet)) {
    std::fprintf(stderr, "could not write the test sheet\n");
    return 1;
  }
  if (!OpenGlfwWindow(false)) return 1;
  SetGlfwVsync(false);
  BenchApp app;
  g_sheet = LoadImage("sheet.png", kFrame, kFrame, 64, 1);
  std::remove(sheet.c_str());
  rmdir(folder);
  if (g_sheet == 0) {
    std::fprintf(stderr, "could not load the test sheet\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseGlfwWindow();
  return 0;
}
