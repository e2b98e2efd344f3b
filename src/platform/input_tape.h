// What one callback reads from the framework, taken down and put back. The game's own run
// recorder takes the inputs of every callback of a game; watching a run pins the recorded
// inputs around each recorded callback, so the game sees exactly what it saw when played while
// the live keys (the watcher's own) are kept aside and come back afterwards.
#pragma once

#include <string>

#include "platform/replay.h"

namespace inputtape {

// The clock, date and device size the current callback sees, the keys held and this update's
// presses, the pointer, touches, pads and the characters still queued.
void Capture(replay::Inputs& out);
// Until Unpin, every framework read answers from `in`. Pins do not nest.
void Pin(const replay::Inputs& in);
// The live inputs again, exactly as they were before Pin.
void Unpin();

}  // namespace inputtape

// The folder the player's best runs are kept in, with a trailing '/', created when missing; ""
// when there is none (no home folder, or a backend that keeps no runs).
std::string RunsFolder();
