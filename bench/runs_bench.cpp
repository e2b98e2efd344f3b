// Runs: what recording every game costs an update, how big an hour of it is, and how long an
// hour of play takes to play through undrawn (checking a run, or watching it at full speed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/boot.h"
#include "app/runs.h"
#include "platform/headless/headless.h"
#include "platform/input_tape.h"
#include "platform/replay.h"

namespace {

constexpr int kUpdatesPerHour = 60 * 60 * 60;

// Input as it changes in play, put in place the way the loop leaves it before an update: an
// arrow held for a second at a time, fire tapped, the pointer moving now and then.
void PlayLikeInput(int n) {
  static replay::Inputs in;
  const bool left = n % 120 < 60, fire = n % 20 == 0;
  in.hits.fill(0);
  in.hits[37] = left && !in.down[37] ? 1 : 0;
  in.hits[39] = !left && !in.down[39] ? 1 : 0;
  in.hits[32] = fire ? 1 : 0;
  in.down[37] = left;
  in.down[39] = !left;
  in.down[32] = fire;
  if (n % 7 == 0) {
    in.mouseX = in.touch[0][0] = static_cast<float>(n % 640);
    in.mouseY = in.touch[0][1] = static_cast<float>(n % 480);
  }
  in.ms += 16;
  in.devW = 640;
  in.devH = 480;
  headless::ApplyInputs(in);
}

// What the recorder adds to each update of a game: the update's inputs and the render's clock
// taken down and encoded, exactly as the game does while it is played.
void RecordingPerUpdate(benchmark::State& state) {
  headless::Reset();
  auto app = std::make_unique<c_MyApp>();
  headless::BootToMenu(*app);
  app->m_Game = 1;
  app->m_Mode = 11;
  app->p_RunTake(2);  // the game's first update starts the recording
  app->m_Mode = 10;
  int n = 0;
  for (auto _ : state) {
    PlayLikeInput(n++);
    app->p_RunTake(2);
    app->p_RunTake(3);
  }
}
BENCHMARK(RecordingPerUpdate);

// The recorded inputs of an hour of play read back and pinned around every callback, as a
// watched or checked run does; the game's own updates come on top (see the game benchmarks).
void OneHourOfInputsPlayedBack(benchmark::State& state) {
  headless::Reset();
  replay::Encoder encoder;
  replay::Event event;
  for (int n = 0; n < kUpdatesPerHour; n++) {
    PlayLikeInput(n);
    event.what = replay::Callback::Update;
    inputtape::Capture(event.in);
    encoder.Add(event);
    event.what = replay::Callback::Render;
    encoder.Add(event);
  }
  const std::vector<uint8_t> hour = encoder.Finish();
  for (auto _ : state) {
    replay::Reader tape;
    std::string error;
    if (!tape.OpenBytes(hour, "hour", error, false)) state.SkipWithError(error.c_str());
    replay::Event e;
    while (tape.Next(e)) {
      inputtape::Pin(e.in);
      benchmark::DoNotOptimize(KeyDown(37));
      inputtape::Unpin();
    }
  }
  state.counters["MB"] = static_cast<double>(hour.size()) / (1 << 20);
}
BENCHMARK(OneHourOfInputsPlayedBack)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every game's demo played through undrawn, whole: the seconds one hour of play takes this way.
void DemosPlayedThrough(benchmark::State& state) {
  headless::Reset();
  auto app = std::make_unique<c_MyApp>();
  headless::BootToMenu(*app);
  std::vector<runs::Run> demos;
  double playedSeconds = 0;
  for (int game = 1; game <= 26; game++) {
    runs::Run run;
    std::string error;
    if (!runs::ReadFile(app->p_DemoPath(game), run, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    demos.push_back(run);
  }
  double spent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const runs::Run& run : demos) {
      app->p_WatchRun(run, 1);
      app->p_WatchAll();
      headless::DrawTrace().clear();
      headless::SoundTrace().clear();
    }
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // A demo's tape holds an update and a render for every 1/60 s of play.
  for (const runs::Run& run : demos) {
    replay::Reader tape;
    std::string error;
    if (tape.OpenBytes(run.tape, "demo", error, false)) playedSeconds += static_cast<double>(tape.EventCount()) / 120;
  }
  state.counters["s_per_hour_of_play"] = spent / static_cast<double>(state.iterations()) * 3600 / playedSeconds;
  state.counters["seconds_of_play"] = playedSeconds;
}
BENCHMARK(DemosPlayedThrough)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
