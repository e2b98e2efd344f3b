// Playing one attempt at a demo: a fresh application on the headless backend, the game started
// the way the menu starts it, the pilot at the controls, and the run the game's recorder wrote.
#pragma once

#include "app/runs.h"

namespace demos {

// A demo ends in its game over within this: about a minute, but the sheep pen's clock runs 90 s
// and starts again when the first pen is full.
constexpr int kMaxSeconds = 110;
constexpr int kMinSeconds = 8;   // ...and shows more than a moment of play

struct Attempt {
  bool over = false;  // played to its game over and back to the menu
  int score = 0;
  int updates = 0;    // of the game, at 60 a second
  runs::Run run;      // what the recorder kept (when over)
};

// Attempt `attempt` (0, 1, 2...) at game 1..26: the same attempt plays the same game every time.
Attempt PlayAttempt(int game, int attempt);
bool Acceptable(const Attempt& a);
bool Better(const Attempt& a, const Attempt& than);

}  // namespace demos
