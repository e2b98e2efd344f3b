// Placements that keep pieces apart on any screen. A game draws a place again until its piece
// keeps clear of the others; on a screen too short or too narrow for the full clearance that
// would never end, so the clearance it asks for shrinks with the draws it has made.
#pragma once

namespace games {

// How much of a placement's clearance must still hold after `attempt` failed draws. Ordinary
// screens fit within the first 64 draws, and so keep exactly their draws; after that the
// clearance shrinks evenly and is gone by draw 320, so a placement ends on any window and keeps
// as much room as that window allows.
inline float PlacementClearance(int attempt) {
  constexpr int kFull = 64, kGone = 320;
  if (attempt < kFull) return 1;
  if (attempt >= kGone) return 0;
  return 1 - static_cast<float>(attempt - kFull) / (kGone - kFull);
}

}  // namespace games
