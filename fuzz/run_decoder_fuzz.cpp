// Fuzz target: the run decoder. A run it accepts encodes to a file that decodes to the same run,
// and that file encodes to itself; a refusal is one printable line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/runs.h"

namespace {

bool Same(const runs::Run& a, const runs::Run& b) {
  return a.claim.game == b.claim.game && a.claim.score == b.claim.score &&
         std::memcmp(a.claim.date, b.claim.date, sizeof a.claim.date) == 0 && a.claim.by == b.claim.by &&
         a.seed == b.seed && a.start == b.start && a.tape == b.tape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  runs::Run run;
  std::string error;
  if (!runs::Decode(bytes, "fuzz", run, error)) {
    if (error.empty()) std::abort();
    for (const char c : error) {
      if (c < 0x20 || c >= 0x7f) std::abort();  // no byte of the file reaches a message raw
    }
    return 0;
  }
  const std::vector<uint8_t> encoded = runs::Encode(run);
  runs::Run back;
  if (!runs::Decode(encoded, "again", back, error)) std::abort();
  if (!Same(run, back)) std::abort();
  if (runs::Encode(back) != encoded) std::abort();
  return 0;
}
