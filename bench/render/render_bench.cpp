// Cost of playing back a full draw list (2,499 entries) on the real renderer, per frame, with the
// draw calls it took; and the main-thread cost of loading each of the game's largest ("-hd2")
// sheets, from LoadImage until the sheet draws. Needs a display: run it under Xvfb
// (DISPLAY=:99 zandrolux_render_bench). The playback sheet is generated at start, so those numbers
// do not depend on the game's art; the loading ones read the sheets from data/ beside the program.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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
      const float dx = static_cast<float>(x % kFrame) - kFrame / 2.0f,
                  dy = static_cast<float>(y % kFrame) - kFrame / 2.0f;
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

void BM_PlaybackMixed(benchmark::State& state) {
  RunFrames(state, MixedList());
}

void BM_PlaybackOneSheet(benchmark::State& state) {
  RunFrames(state, OneBatchList());
  if (GlfwDrawCallsLastFrame() != 1)
    state.SkipWithError("one sheet and one blend mode took more than one draw call");
}

BENCHMARK(BM_PlaybackMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaybackOneSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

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

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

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

void RegisterLoadBenchmarks() {
  for (const Sheet& sheet : kHd2Sheets) {
    benchmark::RegisterBenchmark((std::string("BM_LoadHd2/") + sheet.file).c_str(), BM_LoadHd2, sheet)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(8);
  }
}

}  // namespace

int main(int argc, char** argv) {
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
  char folder[] = "/tmp/zandrolux-render-bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string dir = folder;
  const std::string sheet = dir + "/sheet.png";
  mkdir((dir + "/common").c_str(), 0700);
  for (const Sheet& s : kHd2Sheets) {
    if (symlink((gameData + s.file).c_str(), (dir + "/" + s.file).c_str()) != 0) return 1;
  }
  setenv("ZANDROLUX_DATA", folder, 1);
  if (!WriteSheet(sheet)) {
    std::fprintf(stderr, "could not write the test sheet\n");
    return 1;
  }
  if (!OpenGlfwWindow(false)) return 1;
  SetGlfwVsync(false);
  BenchApp app;
  g_sheet = LoadImage("sheet.png", kFrame, kFrame, 64, 1);
  // Images may finish loading over the next updates: pump until the sheet draws.
  for (int i = 0; i < 600 && g_sheet != 0 && !Draws(g_sheet); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    UpdateAsyncEvents();
  }
  std::remove(sheet.c_str());
  if (g_sheet == 0 || !Draws(g_sheet)) {
    std::fprintf(stderr, "could not load the test sheet\n");
    return 1;
  }
  RegisterLoadBenchmarks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseGlfwWindow();
  for (const Sheet& s : kHd2Sheets) std::remove((dir + "/" + s.file).c_str());
  rmdir((dir + "/common").c_str());
  rmdir(folder);
  return 0;
}
