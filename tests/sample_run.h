// A small run of game S (18) with a made-up tape, for tests of the run file and of what reads it.
#pragma once

#include <algorithm>

#include "app/runs.h"

namespace testfiles {

inline runs::Run SampleRun() {
  runs::Run run;
  run.claim.game = 18;
  run.claim.score = 1234;
  const int date[6] = {2026, 12, 17, 14, 3, 9};
  std::copy(date, date + 6, run.claim.date);
  run.seed = -5551212;
  run.start = "mode 11\nscreenW 640\n";
  run.tape = {'z', 'a', 'p', 0, 1, 2, 0xff, '\n', 3};
  return run;
}

}  // namespace testfiles
