// Checking a run: a kept run or a demo is played from its start on a fresh headless game, and it
// holds only when everything it claims is what was played: the game, the score at its game over,
// a real date of play that is the date on the tape's clock when the game started, a day on which
// the calendar had that game open, and who made it. `zandrolux --replay RUN --headless` prints
// through this, and a score server can call it on the files it receives.
#pragma once

#include <string>

#include "app/runs.h"

namespace runcheck {

struct Limits {
  long long maxUpdates = 0;  // 0 = no limit; a run still playing after this many updates fails
};

struct Verdict {
  bool reproduced = false;
  int score = 0;        // the score the run reached when played (0 when it could not be played)
  std::string line;     // the one line printed: "...reproduced" or "not reproduced: <what differs>"
                        // or the reader's reason
  std::string heading;  // "game E: 1039 points claimed, played 1 Dec 2026 00:00:00 by demo", or ""
                        // when the file could not be read
  bool read = false;    // the file was a whole run (its claim below is what it says)
  runs::Claim claim;
};

Verdict CheckFile(const std::string& path, const Limits& limits = {});
Verdict CheckBytes(const std::string& bytes, const Limits& limits = {});  // a run file's contents
// A run already read; `name` names it in the lines (a path, or "the run").
Verdict CheckRun(const runs::Run& run, const std::string& name, const Limits& limits = {});

// The calendar: whether game `game` (1..26) could be started on year-month-day.
bool OpenOnDate(int game, int year, int month, int day);
// Whether year-month-day hour:minute:second is a date that exists (years 1 to 9999).
bool RealDate(const int date[6]);

}  // namespace runcheck
