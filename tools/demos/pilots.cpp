// The table of demo pilots: every file in pilots/ registers the pilot of its game.
#include "demos/pilots.h"

#include <vector>

namespace demos {
namespace {

std::vector<Pilot>& Table() {
  static std::vector<Pilot> table;
  return table;
}

}  // namespace

int RegisterPilot(const Pilot& pilot) {
  Table().push_back(pilot);
  return 0;
}

const Pilot* PilotFor(int game) {
  for (const Pilot& p : Table()) {
    if (p.game == game) return &p;
  }
  return nullptr;
}

}  // namespace demos
