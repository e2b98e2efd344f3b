// The player's input as both GL backends (the desktop window and the browser page) keep it between
// two updates, and the bookkeeping they share: how often each key went down since the last update
// (auto-repeats do not count), a quick tap that still reads as held for one update, the sticks,
// the fingers beyond the first (which is the mouse), and the queue of typed characters. Each
// backend fills it from its own events and keeps its own extras beside it; the framework's input
// operations read the backend's live state (LiveInput).
#pragma once

#include <array>

#include "platform/framework.h"
#include "platform/gl/rules.h"
#include "platform/replay.h"

namespace zxglfw {

constexpr int kCharQueueSize = 256;
constexpr int kFingers = 10;  // finger 0 is the mouse

struct InputState {
  std::array<bool, kKeyCount> down{};
  std::array<int, kKeyCount> hits{};
  std::array<bool, kKeyCount> releaseAfterUpdate{};
  float mouseX = 0, mouseY = 0;
  float touchX[kFingers] = {}, touchY[kFingers] = {};  // fingers 1 and on
  float joy[kMaxPads][2][2] = {};
  bool keyboard = false;
  std::array<int, kCharQueueSize> chars{};
  int charHead = 0, charCount = 0;

  void Press(int code);
  // A key pressed and released between two updates still reads as held for the next update, so
  // a quick tap is never lost by screens that look at the held state.
  void Release(int code);
  void QueueChar(int c);  // only while the queue is on, and never past its end
  void EndUpdate();       // the hit counts restart and quick taps are released
  void Capture(replay::Inputs& out) const;
  void Apply(const replay::Inputs& from);
};

// The backend's live input, read by the framework's input operations.
InputState& LiveInput();

// Where a backend sets its whole live input (extras and all) aside while a watched run's inputs
// are applied, to bring it back afterwards.
template <class Input>
Input& KeptLive() {
  static Input kept;
  return kept;
}

}  // namespace zxglfw
