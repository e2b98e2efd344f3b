// Makes the fuzz targets' seed corpora at build time, so no binary input is kept in the sources:
// every game's demo (the run decoder), its tape and its start text (the replay reader, the
// game-start text), a small recording that uses every kind of input, and saved states.
// Usage: zandrolux_fuzz_seed_maker OUT_DIR (ZANDROLUX_DATA names the data folder with the demos).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/runs.h"
#include "platform/framework.h"
#include "platform/headless/headless.h"
#include "platform/replay.h"

namespace {

std::string g_out;

bool Put(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::string dir = g_out + "/" + target;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::string Text(const std::vector<uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

// A short session touching every entry of the format: keys, hits, pointer, touches, pads, typed
// characters, a loaded state, a new window size and date, a suspend and a resume.
std::vector<uint8_t> SmallRecording() {
  replay::Encoder enc;
  replay::Event e;
  e.what = replay::Callback::Create;
  e.in.ms = 5;
  e.in.date[0] = 2026, e.in.date[1] = 12, e.in.date[2] = 17;
  e.in.devW = 640, e.in.devH = 480;
  e.loads.push_back("0|0|0|0|0|1|");
  enc.Add(e);
  e.loads.clear();
  e.what = replay::Callback::Update;
  e.in.ms = 21;
  e.in.down[32] = true;
  e.in.hits[32] = 1;
  e.in.mouseX = 12.5f, e.in.mouseY = -3;
  e.in.touch[1][0] = 100, e.in.touch[1][1] = 200;
  e.in.joy[0][1][0] = 0.5f;
  e.in.chars = {'a', 0x263a};
  enc.Add(e);
  e.what = replay::Callback::Render;
  e.in.hits[32] = 0;
  e.in.down[32] = false;
  e.in.chars.clear();
  e.in.devW = 1920, e.in.devH = 1080;
  e.in.date[5] = 1;
  enc.Add(e);
  e.what = replay::Callback::Suspend;
  enc.Add(e);
  e.what = replay::Callback::Resume;
  e.in.ms = 3;  // the clock may step back
  enc.Add(e);
  return enc.Finish();
}

// The first `events` callbacks of a run's tape as a whole recording: a small valid seed (the
// fuzzers keep inputs to a few kilobytes, where a whole demo is tens of them).
std::vector<uint8_t> Opening(const std::vector<uint8_t>& tape, int events) {
  replay::Reader in;
  std::string error;
  replay::Encoder out;
  if (!in.OpenBytes(tape, "tape", error, false)) return out.Finish();
  replay::Event e;
  for (int i = 0; i < events && in.Next(e); i++) out.Add(e);
  return out.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zandrolux_fuzz_seed_maker OUT_DIR\n");
    return 2;
  }
  g_out = argv[1];
  bool ok = true;
  int demos = 0;
  for (int game = 1; game <= 26; game++) {
    const std::string letter = runs::LetterOfGame(game);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!replay::ReadWholeFile(DataPath() + "demos/" + letter + ".zxrun", runs::kMaxRunBytes, "run", bytes,
                               error)) {
      continue;
    }
    runs::Run run;
    if (!runs::Decode(bytes, letter, run, error)) continue;
    demos++;
    ok &= Put("run_decoder", letter, Text(bytes));
    ok &= Put("replay_reader", letter, Text(run.tape));
    ok &= Put("game_start", letter, run.start);
    runs::Run small = run;
    small.tape = Opening(run.tape, 40);
    small.start = run.start.substr(0, 300);
    small.start.resize(small.start.rfind('\n') + 1);
    ok &= Put("run_decoder", letter + "-opening", Text(runs::Encode(small)));
    ok &= Put("replay_reader", letter + "-opening", Text(small.tape));
  }
  if (demos == 0) {
    std::fprintf(stderr, "zandrolux_fuzz_seed_maker: no demos in %sdemos/\n", DataPath().c_str());
    return 1;
  }
  ok &= Put("replay_reader", "session", Text(SmallRecording()));

  headless::Reset();
  auto* app = new c_MyApp();
  app->m_Settings.fill(0);
  app->m_Settings[5] = 1;
  app->p_Save();
  ok &= Put("state_string", "fresh", headless::State());
  for (int i = 0; i < 1300; i += 7) app->m_Records[i] = i * 31 - 500;
  for (int i = 0; i < 256; i += 3) app->m_Badges[i] = true;
  app->m_Settings[10] = 96;
  app->p_Save();
  ok &= Put("state_string", "played", headless::State());
  ok &= Put("state_string", "short", "0|0|0|0|0|1|");
  ok &= Put("game_start", "empty", "");
  delete app;
  return ok ? 0 : 1;
}
