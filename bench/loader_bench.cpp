// Cost of one loader step on a large window (the "-hd2" files, 4 pixels per unit): the PNG
// decoding of every image a step reads, which is what the player waits for in that update, and
// the game-side share of a step (paths, slots, the loading screen) on the headless backend.
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace {

struct ImageStep {
  int step;
  std::vector<const char*> files;
};

// The image steps of the loader, with the files each one reads at level 4.
const std::vector<ImageStep>& imageSteps() {
  static const std::vector<ImageStep> steps = {
      {1, {"common/icons-hd2.png"}},
      {2, {"common/Buttons-hd2.png"}},
      {3, {"common/dpad-hd2.png"}},
      {4, {"common/QeltLogo-hd2.png"}},
      {5, {"common/Testcard_Circle-hd2.png"}},
      {6, {"fonts/shadow_editundo-hd2.png"}},
      {11, {"menu-hd2.png"}},
      {12, {"logo-hd2.png"}},
      {13, {"parts-hd2.png"}},
      {14, {"BadgesA-hd2.png", "heart-hd2.png"}},
      {15, {"games-hd2.png", "bars-hd2.png"}},
      {16, {"sprt_0-hd2.png"}},
      {21, {"sprt_5-hd2.png", "pop-hd2.png"}},
  };
  return steps;
}

void decodeStep(benchmark::State& state, const ImageStep& s) {
  for (const char* f : s.files) {
    int w, h, c;
    if (!stbi_info((DataPath() + f).c_str(), &w, &h, &c)) {
      state.SkipWithError((std::string("missing ") + f).c_str());
      return;
    }
  }
  int64_t pixels = 0;
  for (auto _ : state) {
    for (const char* f : s.files) {
      int w = 0, h = 0, c = 0;
      unsigned char* data = stbi_load((DataPath() + f).c_str(), &w, &h, &c, 4);
      benchmark::DoNotOptimize(data);
      pixels += static_cast<int64_t>(w) * h;
      stbi_image_free(data);
    }
  }
  state.counters["pixels"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}

// The game's own share of a step: headless loads read only the PNG header, so this is the slot
// bookkeeping and the 25-shape loading screen.
void loaderStep(benchmark::State& state) {
  headless::Reset();
  headless::SetDeviceSize(1280, 1280);
  auto app = std::make_unique<c_MyApp>();
  app->p_OnCreate();
  app->p_OnRender();
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    app->m_Reload = step;
    app->p_Loader();
  }
  state.counters["entries"] = static_cast<double>(app->m_DrawCount / 15);
}

const bool registered = [] {
  for (const ImageStep& s : imageSteps()) {
    benchmark::RegisterBenchmark(("DecodeLoaderStep/" + std::to_string(s.step)).c_str(),
                                 [&s](benchmark::State& st) { decodeStep(st, s); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK(loaderStep)->Arg(1)->Arg(14)->Arg(21)->Arg(30)->Unit(benchmark::kMicrosecond);
