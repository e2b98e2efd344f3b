// Fuzz target: the replay reader. A recording it accepts yields exactly the events it counted, and
// those events encoded again read back the same, event for event.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/replay.h"

namespace {

// Compares the floats' bytes, so a NaN read back still matches itself and -0 stays apart from +0,
// where == would fail the first and pass the second.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Field by field over the whole event, every float through SameBits; any difference makes the
// round trip fail.
bool Same(const replay::Event& a, const replay::Event& b) {
  const replay::Inputs& x = a.in;
  const replay::Inputs& y = b.in;
  if (a.what != b.what || a.loads != b.loads || x.ms != y.ms || x.devW != y.devW || x.devH != y.devH ||
      x.down != y.down || x.hits != y.hits || x.chars != y.chars || !SameBits(x.mouseX, y.mouseX) ||
      !SameBits(x.mouseY, y.mouseY) || std::memcmp(x.date, y.date, sizeof x.date) != 0) {
    return false;
  }
  for (int i = 0; i < replay::kTouches; i++) {
    if (!SameBits(x.touch[i][0], y.touch[i][0]) || !SameBits(x.touch[i][1], y.touch[i][1])) return false;
  }
  for (int p = 0; p < replay::kPads; p++) {
    for (int s = 0; s < 2; s++) {
      if (!SameBits(x.joy[p][s][0], y.joy[p][s][0]) || !SameBits(x.joy[p][s][1], y.joy[p][s][1]))
        return false;
    }
  }
  return true;
}

// Every counted event reads; returns them.
std::vector<replay::Event> ReadAll(replay::Reader& r) {
  std::vector<replay::Event> events;
  replay::Event e;
  while (r.Next(e)) events.push_back(e);
  // A reader whose Next stops early or runs past the count it reported is a failure, not a short
  // recording.
  if (static_cast<long>(events.size()) != r.EventCount()) std::abort();
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  // Each input is opened both with and without the fromCreate flag, since that flag can change
  // what the reader accepts.
  for (const bool fromCreate : {true, false}) {
    replay::Reader r;
    std::string error;
    if (!r.OpenBytes(bytes, "fuzz", error, fromCreate)) {
      // A refusal must still explain itself on one line: an empty or multi-line error aborts.
      if (error.empty() || error.find('\n') != std::string::npos) std::abort();
      continue;
    }
    const std::vector<replay::Event> events = ReadAll(r);
    replay::Encoder enc;
    for (const replay::Event& e : events) enc.Add(e);
    replay::Reader back;
    // Whatever the reader accepted, the encoder must write in a form the same reader opens again.
    if (!back.OpenBytes(enc.Finish(), "again", error, fromCreate)) std::abort();
    const std::vector<replay::Event> again = ReadAll(back);
    if (again.size() != events.size()) std::abort();
    for (size_t i = 0; i < events.size(); i++) {
      if (!Same(events[i], again[i])) std::abort();
    }
  }
  return 0;
}
