// The run check on whole claims: a shipped demo holds, and each part of its claim changed on its
// own (game, date, maker, score), with the fingerprint made good again, is caught and named.
#include "app/run_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/runs.h"
#include "platform/framework.h"
#include "platform/replay.h"

namespace {

// Games are numbered from 1, so the checker's lines name 5 as game E and 26 as game Z.
constexpr int kGameE = 5, kGameZ = 26;

// Reads the shipped demo for a game from the data folder's demos directory. A failed read is
// recorded as a test failure, but the run is still returned, so the test goes on and fails in its
// own checks.
runs::Run DemoOf(int game) {
  runs::Run run;
  std::string error;
  EXPECT_TRUE(runs::ReadFile(DataPath() + "demos/" + runs::LetterOfGame(game) + ".zxrun", run, error))
      << error;
  return run;
}

// CheckBytes takes the run's file as a string, so the encoded bytes are copied into one byte for
// byte.
std::string BytesOf(const runs::Run& run) {
  const std::vector<uint8_t> bytes = runs::Encode(run);
  return std::string(bytes.begin(), bytes.end());
}

// The same tape with its clock's date moved to year-month-day, as if the game had been played then.
std::vector<uint8_t> Redated(const std::vector<uint8_t>& tape, int year, int month, int day) {
  replay::Reader in;
  std::string error;
  EXPECT_TRUE(in.OpenBytes(tape, "tape", error, false)) << error;
  replay::Encoder out;
  replay::Event e;
  // Only year, month and day change; the time of day and every other input stay as recorded, and
  // each event is re-added in its original order.
  while (in.Next(e)) {
    e.in.date[0] = year;
    e.in.date[1] = month;
    e.in.date[2] = day;
    out.Add(e);
  }
  return out.Finish();
}

// Moves only the claimed date. The tape keeps its own date, so the two can disagree.
void SetDay(runs::Run& run, int year, int month, int day) {
  run.claim.date[0] = year;
  run.claim.date[1] = month;
  run.claim.date[2] = day;
}

// The same demo is checked twice: once encoded in memory and once read from disk. Both paths must
// give the same verdict line.
TEST(RunCheck, TheShippedDemoHoldsFromAFileAndFromBytes) {
  const runs::Run demo = DemoOf(kGameE);
  const runcheck::Verdict fromBytes = runcheck::CheckBytes(BytesOf(demo));
  EXPECT_TRUE(fromBytes.reproduced) << fromBytes.line;
  EXPECT_EQ(fromBytes.score, demo.claim.score);
  EXPECT_EQ(fromBytes.line,
            "replayed: " + std::to_string(demo.claim.score) + " points at its game over: reproduced");
  // rfind(prefix, 0) == 0 tests only whether the heading begins with the prefix; the date of play
  // that follows is left unchecked.
  EXPECT_EQ(
      fromBytes.heading.rfind("game E: " + std::to_string(demo.claim.score) + " points claimed, played ", 0),
      0u)
      << fromBytes.heading;
  const runcheck::Verdict fromFile = runcheck::CheckFile(DataPath() + "demos/E.zxrun");
  EXPECT_TRUE(fromFile.reproduced) << fromFile.line;
  EXPECT_EQ(fromFile.line, fromBytes.line);
}

// name becomes the test's name. forge edits a good demo run in place. says is a fragment the
// verdict line must contain.
struct Forgery {
  const char* name;
  void (*forge)(runs::Run&);
  const char* says;
};

class RunCheckForgery : public ::testing::TestWithParam<Forgery> {};

// A refusal must begin with "not reproduced: ", name the forged part, and fit on one line.
TEST_P(RunCheckForgery, IsNotReproducedAndSaysWhatDiffers) {
  runs::Run run = DemoOf(kGameE);
  GetParam().forge(run);
  const runcheck::Verdict v = runcheck::CheckBytes(BytesOf(run));
  EXPECT_FALSE(v.reproduced);
  EXPECT_EQ(v.line.rfind("not reproduced: ", 0), 0u) << v.line;
  EXPECT_NE(v.line.find(GetParam().says), std::string::npos) << v.line;
  EXPECT_EQ(v.line.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, RunCheckForgery,
    ::testing::Values(
        Forgery{"RelabelledAsAnotherGame", [](runs::Run& r) { r.claim.game = kGameZ; },
                "it plays game E, not game Z"},
        Forgery{"ScoreRaised", [](runs::Run& r) { r.claim.score += 1; }, "points at its game over, not"},
        // The claim alone moved to a day the game was still locked: it differs from the tape too.
        Forgery{"RedatedToALockedDay", [](runs::Run& r) { SetDay(r, 2015, 12, 1); },
                "game E was still locked on 1 Dec 2015"},
        Forgery{"RedatedOnAnotherOpenDay", [](runs::Run& r) { SetDay(r, 2026, 12, 2); },
                "its date of play is 2 Dec 2026 but its game started on 1 Dec 2026"},
        Forgery{"RedatedToYearZero", [](runs::Run& r) { SetDay(r, 0, 12, 1); }, "is not a real date"},
        Forgery{"RedatedToTheThirtyFirstOfNovember", [](runs::Run& r) { SetDay(r, 2026, 11, 31); },
                "is not a real date"},
        // Tape and claim moved together to 1 Dec 2015: only the calendar can tell.
        Forgery{"PlayedOnALockedDay",
                [](runs::Run& r) {
                  // Both claim and tape now say 1 Dec 2015, so they agree with each other.
                  SetDay(r, 2015, 12, 1);
                  r.tape = Redated(r.tape, 2015, 12, 1);
                },
                "game E was still locked on 1 Dec 2015"},
        Forgery{"ADemoPassedOffAsThePlayers", [](runs::Run& r) { r.claim.by = "you"; },
                "it is the demo of game E but says it is by you"},
        Forgery{"APlayersRunPassedOffAsADemo", [](runs::Run& r) { r.seed ^= 1; },
                "it says it is the demo of game E but it is not"}),
    [](const ::testing::TestParamInfo<Forgery>& i) { return std::string(i.param.name); });

// The calendar opens game n on 1 Dec 2015 plus n - 2 days, so game 5 opens on the 4th. Redating
// both claim and tape to that day must still reproduce.
TEST(RunCheck, TheCalendarOpensGameEOnItsDayIn2015) {
  runs::Run run = DemoOf(kGameE);
  SetDay(run, 2015, 12, 4);
  run.tape = Redated(run.tape, 2015, 12, 4);
  run.claim.by = "you";  // no longer the shipped demo's bytes
  const runcheck::Verdict v = runcheck::CheckBytes(BytesOf(run));
  EXPECT_TRUE(v.reproduced) << v.line;
}

// In 2015, game 1 is open from 1 January. Game n opens on December n - 1, so game 25 opens on the
// 24th and game 26 on the 25th. Game 27 is not open even in 2016. RealDate checks all six fields:
// 2100 is not a leap year, and hour 24 is out of range.
TEST(RunCheck, CalendarAndRealDates) {
  EXPECT_TRUE(runcheck::OpenOnDate(1, 2015, 1, 1));
  EXPECT_FALSE(runcheck::OpenOnDate(2, 2015, 11, 30));
  EXPECT_TRUE(runcheck::OpenOnDate(2, 2015, 12, 1));
  EXPECT_FALSE(runcheck::OpenOnDate(3, 2015, 12, 1));
  EXPECT_TRUE(runcheck::OpenOnDate(25, 2015, 12, 24));
  EXPECT_FALSE(runcheck::OpenOnDate(26, 2015, 12, 24));
  EXPECT_TRUE(runcheck::OpenOnDate(26, 2015, 12, 25));
  EXPECT_TRUE(runcheck::OpenOnDate(26, 2016, 1, 1));
  EXPECT_FALSE(runcheck::OpenOnDate(27, 2016, 1, 1));
  const int leapDay[6] = {2024, 2, 29, 0, 0, 0}, notLeap[6] = {2100, 2, 29, 0, 0, 0},
            lateHour[6] = {2026, 1, 1, 24, 0, 0};
  EXPECT_TRUE(runcheck::RealDate(leapDay));
  EXPECT_FALSE(runcheck::RealDate(notLeap));
  EXPECT_FALSE(runcheck::RealDate(lateHour));
}

// A run whose fingerprint holds but whose tape does not decode says what the tape's reader found.
TEST(RunCheck, AnUndecodableTapeGivesTheReadersReason) {
  // Halving the tape cuts it mid-stream. The run itself still encodes well, so the refusal comes
  // from the tape's reader.
  runs::Run run = DemoOf(kGameE);
  run.tape.resize(run.tape.size() / 2);
  const runcheck::Verdict v = runcheck::CheckBytes(BytesOf(run));
  EXPECT_FALSE(v.reproduced);
  EXPECT_NE(v.line.find("cannot be played: the tape of the run is cut off: the file ends early at byte"),
            std::string::npos)
      << v.line;
}

TEST(RunCheck, AnUnreadableFileGivesTheReadersLineAlone) {
  // Only a header and a game line: the run reader refuses it, so nothing is replayed and the
  // heading stays empty.
  const runcheck::Verdict v = runcheck::CheckBytes("zandrolux-run 1\ngame E\n");
  EXPECT_FALSE(v.reproduced);
  EXPECT_FALSE(v.read);
  EXPECT_EQ(v.heading, "");
  EXPECT_EQ(v.line, "the run is cut off");
}

TEST(RunCheck, ARunStillPlayingAtTheLimitIsNotReproduced) {
  // A limit of 100 updates ends the replay before the demo's game over.
  const runcheck::Verdict v = runcheck::CheckBytes(BytesOf(DemoOf(kGameE)), runcheck::Limits{100});
  EXPECT_FALSE(v.reproduced);
  EXPECT_NE(v.line.find("still playing after 100 updates"), std::string::npos) << v.line;
}

}  // namespace
