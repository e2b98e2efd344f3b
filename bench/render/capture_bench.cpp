// What the clip ring costs the game at 1280 x 960 on the real renderer: a frame drawn and shown,
// with and without one ring frame taken before it is shown (the game takes 30 a second), and
// the ring's memory once full. Needs a display: run it under Xvfb
// (DISPLAY=:99 zandrolux_capture_bench).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/framework.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/glfw/internal.h"

namespace {

constexpr int kW = 1280, kH = 960;

class BenchApp : public c_App {};

// A busy frame of untextured shapes over the whole window: the fill a game frame has.
void Draw() {
  SetSeed(7);
  SetBlend(0);
  SetAlpha(1);
  SetColor(20, 30, 60);
  DrawRect(0, 0, kW, kH);
  for (int i = 0; i < 600; i++) {
    SetColor(Rnd(255), Rnd(255), Rnd(255));
    SetAlpha(Rnd(0.3f, 1));
    DrawOval(Rnd(kW), Rnd(kH), Rnd(8, 80), Rnd(8, 80));
    DrawRect(Rnd(kW), Rnd(kH), Rnd(4, 60), Rnd(4, 40));
  }
}

void Frame(bool grab) {
  BeginGlfwFrame();
  Draw();
  zxglfw::FlushBatch();
  if (grab) zxglfw::GrabClipFrameNow(DeviceWidth(), DeviceHeight());
  EndGlfwFrame();
}

void BM_Frame(benchmark::State& state) {
  for (auto _ : state) Frame(false);
}

void BM_FrameWithClipGrab(benchmark::State& state) {
  for (auto _ : state) Frame(true);
}

// The grab alone, on a frame already drawn: the blit down to the ring size and the read.
void BM_ClipGrabOnly(benchmark::State& state) {
  Frame(false);
  for (auto _ : state) zxglfw::GrabClipFrameNow(DeviceWidth(), DeviceHeight());
  // At least 240 grabs have run by now (8 seconds at 30 a second): the ring is full.
  state.counters["ring_MB"] = static_cast<double>(zxglfw::ClipRingBytes()) / (1 << 20);
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWithClipGrab)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ClipGrabOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);

}  // namespace

int main(int argc, char** argv) {
  if (!OpenGlfwWindow(false)) return 1;
  SetGlfwVsync(false);
  BenchApp app;
  SetGlfwWindow(kW, kH, 8, 8, 8, 0, 0, 0, false);
  for (int i = 0; i < 10; i++) Frame(false);  // let the window settle at its size
  if (DeviceWidth() != kW || DeviceHeight() != kH) {
    std::fprintf(stderr, "the window is %d x %d, not %d x %d\n", DeviceWidth(), DeviceHeight(), kW, kH);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseGlfwWindow();
  return 0;
}
