// The input bookkeeping both GL backends share (see input_state.h), and the framework's input
// operations on the backend's live state.
#include "platform/input/input_state.h"

namespace zxglfw {

// Only a key going from up to down adds a hit, so auto-repeat presses that arrive while the key is
// held never raise the count. Code 0 and codes outside the table are dropped. Clearing the pending
// release means a key tapped and then pressed again before the update stays held.
void InputState::Press(int code) {
  if (code <= 0 || code >= kKeyCount) return;
  if (!down[code]) hits[code]++;
  down[code] = true;
  releaseAfterUpdate[code] = false;
}

// A key with a hit since the last update stays down until EndUpdate. For example, a press and a
// release inside one frame leave hits 1, down true and a pending release, so the game reads the
// key as held once before EndUpdate lets it go. A key with no hit is released at once.
void InputState::Release(int code) {
  if (code <= 0 || code >= kKeyCount) return;
  if (hits[code] > 0) {
    releaseAfterUpdate[code] = true;
  } else {
    down[code] = false;
  }
}

void InputState::QueueChar(int c) {
  if (!keyboard || charCount >= kCharQueueSize || c <= 0 || c > 0x10ffff) return;
  // The queue is a ring: the new character goes to the slot after the last queued one. For
  // example, head 250 with 10 queued writes slot (250+10)%256 = 4. When the queue is full, new
  // characters are dropped rather than overwriting old ones.
  chars[(charHead + charCount) % kCharQueueSize] = c;
  charCount++;
}

// This must run after the update has read the hits. Hits are cleared first, then every key whose
// release was held back goes up.
void InputState::EndUpdate() {
  hits.fill(0);
  for (int code = 0; code < kKeyCount; code++) {
    if (releaseAfterUpdate[code]) {
      releaseAfterUpdate[code] = false;
      down[code] = false;
    }
  }
}

void InputState::Capture(replay::Inputs& out) const {
  out.down = down;
  // Hit counts are capped at 255 because the replay stores each count in one byte.
  for (int k = 0; k < kKeyCount; k++) out.hits[k] = static_cast<uint8_t>(hits[k] > 255 ? 255 : hits[k]);
  out.mouseX = mouseX;
  out.mouseY = mouseY;
  for (int i = 0; i < kFingers && i < replay::kTouches; i++) {
    // Finger 0 is taken from the mouse, since touchX[0] and touchY[0] are never kept.
    out.touch[i][0] = i == 0 ? mouseX : touchX[i];
    out.touch[i][1] = i == 0 ? mouseY : touchY[i];
  }
  for (int p = 0; p < kMaxPads && p < replay::kPads; p++) {
    for (int s = 0; s < 2; s++) {
      out.joy[p][s][0] = joy[p][s][0];
      out.joy[p][s][1] = joy[p][s][1];
    }
  }
  out.chars.clear();
  for (int i = 0; i < charCount; i++) out.chars.push_back(chars[(charHead + i) % kCharQueueSize]);
}

// Pending quick-tap releases from the live state are dropped, so the recorded held state holds
// exactly.
void InputState::Apply(const replay::Inputs& from) {
  down = from.down;
  for (int k = 0; k < kKeyCount; k++) hits[k] = from.hits[k];
  releaseAfterUpdate.fill(false);
  mouseX = from.mouseX;
  mouseY = from.mouseY;
  // The loop starts at 1 because finger 0 is the mouse, which is set just above.
  for (int i = 1; i < kFingers && i < replay::kTouches; i++) {
    touchX[i] = from.touch[i][0];
    touchY[i] = from.touch[i][1];
  }
  for (int p = 0; p < kMaxPads && p < replay::kPads; p++) {
    for (int s = 0; s < 2; s++) {
      joy[p][s][0] = from.joy[p][s][0];
      joy[p][s][1] = from.joy[p][s][1];
    }
  }
  // Recorded characters are laid out again from slot 0; any past the queue's size are lost.
  charHead = 0;
  charCount = 0;
  for (int c : from.chars) {
    if (charCount < kCharQueueSize) chars[charCount++] = c;
  }
}

}  // namespace zxglfw

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework input operations
// ---------------------------------------------------------------------------------------------

using zxglfw::LiveInput;

bool KeyDown(int code) { return code >= 0 && code < kKeyCount && LiveInput().down[code]; }
int KeyHit(int code) { return (code >= 0 && code < kKeyCount) ? LiveInput().hits[code] : 0; }
float MouseX() { return LiveInput().mouseX; }
float MouseY() { return LiveInput().mouseY; }
float TouchX(int i) { return i == 0 ? LiveInput().mouseX : (i > 0 && i < zxglfw::kFingers ? LiveInput().touchX[i] : 0); }
float TouchY(int i) { return i == 0 ? LiveInput().mouseY : (i > 0 && i < zxglfw::kFingers ? LiveInput().touchY[i] : 0); }

float JoyX(int stick, int pad) {
  return (stick >= 0 && stick <= 1 && pad >= 0 && pad < zxglfw::kMaxPads) ? LiveInput().joy[pad][stick][0] : 0;
}

float JoyY(int stick, int pad) {
  return (stick >= 0 && stick <= 1 && pad >= 0 && pad < zxglfw::kMaxPads) ? LiveInput().joy[pad][stick][1] : 0;
}

// Characters are taken from the head in typing order. QueueChar never stores 0 or less, so a
// return of 0 always means nothing is waiting.
int GetChar() {
  zxglfw::InputState& in = LiveInput();
  if (!in.keyboard || in.charCount == 0) return 0;
  const int c = in.chars[in.charHead];
  in.charHead = (in.charHead + 1) % zxglfw::kCharQueueSize;
  in.charCount--;
  return c;
}

void EnableKeyboard() { LiveInput().keyboard = true; }

// Letters typed while the queue is off are never seen, and none are left over for later.
void DisableKeyboard() {
  LiveInput().keyboard = false;
  LiveInput().charHead = LiveInput().charCount = 0;
}
