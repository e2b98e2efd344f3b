// Replays: a game recorded on the headless backend plays back to the same score and state;
// every kind of input survives the file; damaged, cut-off and foreign files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/app.h"
#include "app/boot.h"
#include "games/soak.h"
#include "platform/headless/headless.h"
#include "platform/replay.h"

using namespace std::literals;

namespace {

constexpr int kSpace = 32;

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "zx-replay-" + name + "-" + std::to_string(::getpid());
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Module globals outlive an application: both runs start from the same values.
void freshGlobals() {
  headless::Reset();
  headless::FreshModuleState();
}

struct Outcome {
  int game = 0, score = 0, mode = 0;
  std::string state;
};

Outcome outcomeOf(c_MyApp& app) {
  app.p_Save();
  return {app.m_Game, app.m_Score, app.m_Mode, headless::State()};
}

// A scripted player: the menu opens on the date's door, Space starts it, then the game's own soak
// steering plays toward its goal, with pointer moves and stick pushes from a fixed seed on top.
Outcome recordGame(int year, int month, int day, const std::string& path, int& startedGame,
                   int updates = 3000) {
  freshGlobals();
  headless::SetDate(year, month, day);
  std::string error;
  EXPECT_TRUE(replay::StartRecording(path, error)) << error;
  c_MyApp app;
  headless::Create(app);
  std::mt19937 pick(static_cast<unsigned>(day * 31 + month));
  auto frame = [&] {
    headless::AdvanceMillisecs(16 + static_cast<int>(pick() % 3));
    headless::Update(app);
    headless::Render(app);
  };
  for (int i = 0; i < 200; i++) frame();
  headless::SetKey(kSpace, true);
  for (int i = 0; i < 3; i++) frame();
  headless::SetKey(kSpace, false);
  for (int i = 0; i < 30; i++) frame();
  startedGame = app.m_Game;
  void (*steer)(c_MyApp&, uint32_t&) = nullptr;
  for (const SoakPlan& plan : SoakPlans()) {
    if (plan.game == startedGame) steer = plan.steer;
  }
  uint32_t steerSeed = 99;
  // Until the game is over (or the updates run out), so the score is that game's.
  for (int i = 0; i < updates && app.m_Mode == 10 && app.m_Game == startedGame; i++) {
    if (steer != nullptr) steer(app, steerSeed);
    if (i % 13 == 0) headless::SetMouse(static_cast<float>(pick() % 640), static_cast<float>(pick() % 480));
    if (i % 500 == 0) headless::SetJoy(0, 0, static_cast<float>(pick() % 3) - 1, 0);
    frame();
  }
  const Outcome out = outcomeOf(app);
  EXPECT_TRUE(replay::StopRecording(error)) << error;
  return out;
}

struct GameCase {
  int year, month, day, game;
};
void PrintTo(const GameCase& c, std::ostream* os) {
  *os << "game " << static_cast<char>('A' + c.game - 1) << " on " << c.year << "-" << c.month << "-" << c.day;
}

class ReplayGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(ReplayGame, PlaysBackToTheSameScoreAndState) {
  const GameCase c = GetParam();
  const std::string path = tempPath("game" + std::to_string(c.game));
  int started = 0;
  const Outcome recorded = recordGame(c.year, c.month, c.day, path, started);
  ASSERT_EQ(started, c.game) << "the script did not start the intended game";
  EXPECT_GT(recorded.score, 0) << "the script should score, so the replay has something to match";

  freshGlobals();
  headless::SetDate(2001, 1, 1);  // anything the replay does not set would show up as a difference
  headless::SetMouse(99, 99);
  replay::Reader tape;
  std::string error;
  ASSERT_TRUE(tape.Open(path, error)) << error;
  c_MyApp app;
  headless::PlayReplay(app, tape);
  const Outcome replayed = outcomeOf(app);

  EXPECT_EQ(replayed.game, recorded.game);
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.mode, recorded.mode);
  EXPECT_EQ(replay::HashText(replayed.state), replay::HashText(recorded.state));
  EXPECT_EQ(replayed.state, recorded.state);
  // Quiet updates cost a few bytes: 3,233 updates and as many renders stay small.
  EXPECT_LT(readBytes(path).size(), 64u * 1024);
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Games, ReplayGame,
                         ::testing::Values(GameCase{2015, 11, 20, 1},   // November 2015 opens on A
                                           GameCase{2016, 12, 1, 2},    // December opens on the next door
                                           GameCase{2016, 12, 22, 23}),
                         [](const auto& info) { return std::string(1, static_cast<char>('A' + info.param.game - 1)); });

// Inputs a game replay may never touch: typed characters, touches, both sticks of every pad,
// a clock that wraps, full dates, window changes, several loads in one callback.
TEST(ReplayFile, EveryKindOfInputSurvivesTheFile) {
  std::vector<replay::Event> events(4);
  events[0].what = replay::Callback::Create;
  events[0].in.ms = 0x7fffff00;
  events[0].in.date[0] = 2026;
  events[0].in.date[5] = 59;
  events[0].in.devW = 1920;
  events[0].in.devH = 1080;
  events[0].loads = {"", std::string(3000, 'x') + "|\n\0|end"};
  events[1].in.ms = 0x40;  // wrapped past 2^31 - 1
  events[1].in.down[511] = events[1].in.down[0] = true;
  events[1].in.hits[511] = 255;
  events[1].in.chars = {'a', 0x10ffff, 0xe9};
  events[1].in.touch[31][0] = -1.5f;
  events[1].in.joy[3][1][1] = -0.25f;
  events[1].in.mouseX = 1e-30f;
  events[2] = events[1];
  events[2].what = replay::Callback::Suspend;
  events[2].in.down[0] = false;
  events[2].in.chars.clear();
  events[3].what = replay::Callback::Resume;

  const std::string path = tempPath("kinds");
  replay::Writer w;
  std::string error;
  ASSERT_TRUE(w.Open(path, error)) << error;
  for (const auto& e : events) w.Write(e);
  ASSERT_TRUE(w.Close(error)) << error;

  replay::Reader r;
  ASSERT_TRUE(r.Open(path, error)) << error;
  EXPECT_EQ(r.EventCount(), 4);
  replay::Event got;
  for (const auto& want : events) {
    ASSERT_TRUE(r.Next(got));
    EXPECT_EQ(got.what, want.what);
    EXPECT_EQ(got.in.ms, want.in.ms);
    EXPECT_EQ(std::vector<int>(got.in.date, got.in.date + 6), std::vector<int>(want.in.date, want.in.date + 6));
    EXPECT_EQ(got.in.devW, want.in.devW);
    EXPECT_EQ(got.in.down, want.in.down);
    EXPECT_EQ(got.in.hits, want.in.hits);
    EXPECT_EQ(got.in.chars, want.in.chars);
    EXPECT_EQ(got.in.touch[31][0], want.in.touch[31][0]);
    EXPECT_EQ(got.in.joy[3][1][1], want.in.joy[3][1][1]);
    EXPECT_EQ(got.in.mouseX, want.in.mouseX);
    EXPECT_EQ(got.loads, want.loads);
  }
  EXPECT_FALSE(r.Next(got));
  std::remove(path.c_str());
}

std::string refusal(std::vector<uint8_t> bytes) {
  replay::Reader r;
  std::string error;
  if (r.OpenBytes(std::move(bytes), "clip.zxr", error)) return "accepted";
  return error;
}

TEST(ReplayFile, DamagedCutOffAndForeignFilesAreRefused) {
  const std::string path = tempPath("refuse");
  int started = 0;
  recordGame(2016, 12, 1, path, started, 300);
  const std::vector<uint8_t> good = readBytes(path);
  std::remove(path.c_str());
  ASSERT_EQ(refusal(good), "accepted");

  // Cut anywhere, even between two records, the file is refused as cut off.
  for (size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 7)) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    const std::string why = refusal(cut);
    ASSERT_NE(why, "accepted") << "cut at " << n;
    if (n > 20) EXPECT_NE(why.find("is cut off"), std::string::npos) << why;
  }
  std::vector<uint8_t> lastByteGone(good.begin(), good.end() - 1);
  EXPECT_NE(refusal(lastByteGone).find("is cut off"), std::string::npos);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  auto with = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  auto text = [](std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::mt19937 noise(7);
  std::vector<uint8_t> garbage(4096);
  for (auto& b : garbage) b = static_cast<uint8_t>(noise());
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  const size_t body = std::string("zandrolux-replay 1\n").size();
  const Case cases[] = {
      {"empty", {}, "is not a zandrolux replay"},
      {"garbage", garbage, "is not a zandrolux replay"},
      {"png", text("\x89PNG\r\n\x1a\n rest of a picture"sv), "is not a zandrolux replay"},
      {"newer format", text("zandrolux-replay 2\n\x01\x00\xff\x01"sv), "of format 2; this game reads format 1"},
      {"unknown record", with(body, 0x42), "is damaged: an unknown record at byte 19"},
      {"unknown entry", with(body + 1, 0x60), "is damaged: an unknown entry at byte 20"},
      {"bytes after the end", trailing, "more after the end mark"},
      {"huge state length", text("zandrolux-replay 1\n\x01\x0b\xff\xff\xff\xff\x0f"sv), "oversized saved state"},
      {"key out of range", text("zandrolux-replay 1\n\x01\x04\x80\x04\x00\xff\x01"sv), "a bad key code"},
      {"first record not the start", text("zandrolux-replay 1\n\x02\x00\xff\x01"sv), "does not start"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(refusal(c.bytes).find(c.says), std::string::npos) << c.name << ": " << refusal(c.bytes);
  }
  // Random damage anywhere in the body is refused or decodes within bounds (ASan watches).
  for (int i = 0; i < 200; i++) {
    std::vector<uint8_t> b = good;
    b[body + noise() % (b.size() - body)] ^= static_cast<uint8_t>(1 + noise() % 255);
    replay::Reader r;
    std::string error;
    if (r.OpenBytes(b, "x", error)) {
      replay::Event e;
      while (r.Next(e)) {
      }
    }
  }
}

TEST(ReplayFile, AnUnwritableFileIsReportedNotFatal) {
  std::string error;
  EXPECT_FALSE(replay::StartRecording("/nonexistent-folder/game.zxr", error));
  EXPECT_NE(error.find("cannot write the replay /nonexistent-folder/game.zxr"), std::string::npos) << error;
  EXPECT_FALSE(replay::Recording());
  replay::Reader r;
  EXPECT_FALSE(r.Open("/nonexistent-folder/game.zxr", error));
  EXPECT_NE(error.find("cannot read the replay"), std::string::npos) << error;
}

}  // namespace
