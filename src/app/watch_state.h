// What the application holds while it records a game, and while it shows a run.
#pragma once

#include <memory>
#include <string>

#include "app/runs.h"
#include "app/world.h"
#include "platform/replay.h"

namespace watching {

struct Recorder {
  runs::Run run;
  replay::Encoder tape;
  replay::Event event;    // reused for every callback: no allocation while recording
  bool finished = false;  // the game is over; the next score entry decides whether it is kept
};

struct Watch {
  int how = 0;     // 0 the player's run, 1 a demo asked for, 2 attract mode
  int place = -1;  // the player's run: its row in the best ten
  std::string name;  // a world run: its player's name on the board ("" for the player's own and demos)
  runs::Run run;
  replay::Reader tape;
  replay::Event event;
  world::Kept menu;        // the menu as it was
  int fullscreenFlips = 0;  // F11 pressed while watching: the menu comes back in the new mode
  int updates = 0;
  bool over = false;        // the run has played to its end
  bool quitAtEnd = false;   // a run opened from the command line ends the program
  int bannerAt = -1;        // where the banner's entries begin in the draw list, -1 none
};

}  // namespace watching
