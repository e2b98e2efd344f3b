// The run check: reads a run, plays it on a fresh headless game and compares every part of its
// claim with what was played.
#include "app/run_check.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/app.h"
#include "platform/headless/boot.h"
#include "platform/headless/headless.h"
#include "platform/replay.h"

namespace runcheck {
namespace {

// The two values of m_Mode that CheckRun accepts as being inside a game once the run's start is
// applied. Any other mode means the run's start state was not taken at the start of a game.
constexpr int kModePlaying = 10, kModePreparing = 11;

// Formats the date for messages. A date that exists uses the "17 Dec 2026" form. Any other date
// prints as the raw zero-padded numbers, so a month of 13 still shows something instead of
// DateText's empty string.
std::string dayText(const int date[6]) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date[0], date[1], date[2]);
  return RealDate(date) ? runs::DateText(date) : std::string(text);
}

// Built from the claim alone, before anything is played, so a verdict returned early for an
// unplayable run still has its heading.
std::string headingOf(const runs::Claim& claim) {
  char played[96];
  std::snprintf(played, sizeof played, "%s %02d:%02d:%02d", dayText(claim.date).c_str(), claim.date[3],
                claim.date[4], claim.date[5]);
  return "game " + runs::LetterOfGame(claim.game) + ": " + std::to_string(claim.score) +
         " points claimed, played " + played + " by " + claim.by;
}

// Seconds since midnight: 14:03:09 gives 14*3600 + 3*60 + 9 = 50589. CheckRun pairs it with
// sameDay, which requires the claimed time to fall on the tape's first day, no earlier than its
// first callback.
long long secondsOfDay(const int date[6]) {
  return date[3] * 3600LL + date[4] * 60LL + date[5];
}

bool sameDay(const int a[6], const int b[6]) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The shipped demo of `game`, when the data folder holds one.
bool shippedDemo(int game, runs::Run& demo) {
  // A missing or unreadable demo file only makes this false; the reader's message is discarded.
  std::string error;
  return runs::ReadFile(DataPath() + "demos/" + runs::LetterOfGame(game) + ".zxrun", demo, error);
}

// What a claim says that no play can show: a real date, a day the game was open, a known maker.
void checkClaimAlone(const runs::Run& run, std::vector<std::string>& differs) {
  const runs::Claim& c = run.claim;
  if (!RealDate(c.date)) {
    differs.push_back("its date of play " + dayText(c.date) + " is not a real date");
  } else if (!OpenOnDate(c.game, c.date[0], c.date[1], c.date[2])) {
    differs.push_back("game " + runs::LetterOfGame(c.game) + " was still locked on " +
                      runs::DateText(c.date));
  }
  // The run counts as the shipped demo only when its seed, start state and tape all equal the
  // demo's. The claim is not compared here, so a demo file claiming another score or date is
  // caught by the later checks.
  runs::Run demo;
  const bool isDemo =
      shippedDemo(c.game, demo) && demo.seed == run.seed && demo.start == run.start && demo.tape == run.tape;
  // Exactly one problem about the maker is reported. Decode refuses any maker other than "you" or
  // "demo", so the last branch can only fire for a Run built in memory.
  if (c.by == "demo" && !isDemo) {
    differs.push_back("it says it is the demo of game " + runs::LetterOfGame(c.game) + " but it is not");
  } else if (c.by != "demo" && isDemo) {
    differs.push_back("it is the demo of game " + runs::LetterOfGame(c.game) + " but says it is by " + c.by);
  } else if (c.by != "demo" && c.by != "you") {
    differs.push_back("it is by neither the player nor a demo");
  }
}

// The tape's clock when the game started: the date of its first callback.
bool tapeStart(const runs::Run& run, int date[6], std::string& error) {
  replay::Reader tape;
  if (!tape.OpenBytes(run.tape, "the tape of the run", error, false)) return false;
  replay::Event first;
  // An empty tape is refused here, before any headless state is reset.
  if (!tape.Next(first)) {
    error = "the tape of the run holds no callback";
    return false;
  }
  // Only the first callback's date is used. Later callbacks are not read.
  for (int i = 0; i < 6; i++) date[i] = first.in.date[i];
  return true;
}

}  // namespace

bool RealDate(const int date[6]) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int year = date[0], month = date[1], day = date[2];
  // Seconds up to 60 are allowed for a leap second. Day 0 or a year outside 1..9999 fails before
  // the table is indexed.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // The Gregorian rule: 2024 and 2000 are leap years, but 1900 is not, so 1900-02-29 gives days =
  // 28 and fails.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= days && date[3] >= 0 && date[3] <= 23 && date[4] >= 0 && date[4] <= 59 && date[5] >= 0 &&
         date[5] <= 60;
}

// The advent calendar: every game is open outside 2015; in 2015 only game A before December, and
// in December game n from day n - 1 on (Y on Christmas Eve, Z from Christmas Day).
bool OpenOnDate(int game, int year, int month, int day) {
  if (game < 1 || game > 26) return false;
  if (year != 2015) return true;
  // In December, game n opens on day n - 1. Dec 5 gives limit 6, so A to F are open. Dec 24 gives
  // 25 (Y). From Dec 25 on the limit stays at 26. Any month before December gives 1.
  const int limit = month < 12 ? 1 : (day + 1 < 26 ? day + 1 : 26);
  return game <= limit;
}

Verdict CheckRun(const runs::Run& run, const std::string& name, const Limits& limits) {
  Verdict v;
  v.read = true;
  v.claim = run.claim;
  v.heading = headingOf(run.claim);
  std::vector<std::string> differs;
  // Problems with the claim are gathered first, but each early return below replaces them with a
  // single "cannot be played" line.
  checkClaimAlone(run, differs);

  int started[6] = {};
  std::string tapeError;
  if (!tapeStart(run, started, tapeError)) {
    v.line = name + " cannot be played: " + tapeError;
    return v;
  }
  // Example: a claim of 14:03:09 on a tape whose first callback is at 14:05:00 on the same day
  // fails. A later claimed time on that day passes.
  if (!sameDay(started, run.claim.date) || secondsOfDay(run.claim.date) < secondsOfDay(started)) {
    differs.push_back("its date of play is " + dayText(run.claim.date) + " but its game started on " +
                      dayText(started));
  }

  // Every check starts from a reset headless platform, fresh module state and a new app booted to
  // the menu, so nothing from an earlier check carries over.
  headless::Reset();
  headless::FreshModuleState();
  auto app = std::make_unique<c_MyApp>();
  headless::BootToMenu(*app);
  if (!app->p_WatchRun(run, 0)) {
    v.line = name + " cannot be played";
    return v;
  }
  app->p_WatchBegin();
  // p_WatchBegin refused the run. The last line headless printed, if any, is its reason.
  if (!app->m_Watch) {
    const std::vector<std::string>& prints = headless::PrintLog();
    v.line = prints.empty() ? name + " cannot be played" : prints.back();
    return v;
  }
  // The game and mode are read right after the start is applied, before any update runs.
  const int game = app->m_Game;
  const bool inGame = app->m_Mode == kModePlaying || app->m_Mode == kModePreparing;
  long long updates = 0;
  bool switched = false, tooLong = false;
  // With a maxUpdates of 1000, the loop breaks after the 1000th successful step. The game is
  // compared once more after the loop to cover the last step.
  while (app->m_Watch && app->p_WatchStep()) {
    switched |= app->m_Game != game;
    if (limits.maxUpdates > 0 && ++updates >= limits.maxUpdates) {
      tooLong = true;
      break;
    }
  }
  switched |= app->m_Game != game;
  // The watch is still on only when the limit ended the loop, or when a step returned false
  // without ending the watch.
  if (app->m_Watch) app->p_WatchStop();
  // A run cut off by the limit never counts as ended, even if the watch recorded an end.
  const bool ended = app->m_LastWatchEnded == 1 && !tooLong;
  const int score = app->m_LastWatchScore < 0 ? 0 : app->m_LastWatchScore;
  v.score = score;

  // A start outside a game hides any game mismatch, so at most one of these two problems is
  // listed.
  if (!inGame) {
    differs.push_back("its start is not the start of a game");
  } else if (game != run.claim.game || switched) {
    const std::string played =
        runs::LetterOfGame(game).empty() ? "no game" : "game " + runs::LetterOfGame(game);
    differs.push_back("it plays " + played + (switched ? " and then another" : "") + ", not game " +
                      runs::LetterOfGame(run.claim.game));
  }
  if (tooLong) {
    differs.push_back("it is still playing after " + std::to_string(limits.maxUpdates) + " updates, at " +
                      std::to_string(score) + " points");
  } else if (!ended) {
    differs.push_back("the run stops before its game over, at " + std::to_string(score) + " points");
  } else if (score != run.claim.score) {
    differs.push_back("it ends on " + std::to_string(score) + " points at its game over, not " +
                      std::to_string(run.claim.score));
  }

  if (differs.empty()) {
    v.reproduced = true;
    v.line = "replayed: " + std::to_string(score) + " points at its game over: reproduced";
    return v;
  }
  v.line = "not reproduced: ";
  // Problems are joined in the order found: the claim alone, the date, the game, then the score.
  for (size_t i = 0; i < differs.size(); i++) v.line += (i > 0 ? "; " : "") + differs[i];
  return v;
}

Verdict CheckFile(const std::string& path, const Limits& limits) {
  runs::Run run;
  Verdict v;
  // On a read failure, read stays false, the heading stays empty and the line is the reader's
  // message.
  if (!runs::ReadFile(path, run, v.line)) return v;
  return CheckRun(run, replay::Printable(path), limits);
}

Verdict CheckBytes(const std::string& bytes, const Limits& limits) {
  runs::Run run;
  Verdict v;
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  if (!runs::Decode(data, "the run", run, v.line)) return v;
  return CheckRun(run, "the run", limits);
}

}  // namespace runcheck
