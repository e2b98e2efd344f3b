// Small helpers several mini-games share: the layout of the grid store, degree conversion and
// the gliding camera. Header-only, so a game includes it beside app/app.h and pays no call.
#pragma once

#include "app/app.h"
#include "services/maths.h"

namespace games {

using maths::kDegPerRad;

// A game's grid in m_Store: a row every 500 floats, a 10-float record per cell along the row.
constexpr int GridCell(int col, int row) {
  return 500 * row + 10 * col;
}

struct CameraStep {
  float x, y;
};

// The camera glides an eighth of the remaining way to its target every update. Returns the step
// it took, which scenery such as snow follows.
inline CameraStep EaseCamera(c_MyApp& app) {
  const CameraStep step{(app.m_CamX - app.m_CamTargetX) / 8, (app.m_CamY - app.m_CamTargetY) / 8};
  app.m_CamX -= step.x;
  app.m_CamY -= step.y;
  return step;
}

// The opening of every snowy game's update: the backdrop fades toward its colour, the camera
// glides, the snow drifts with it, the controls are read, and drawing starts from a clean state.
inline void SnowyBackdrop(c_MyApp& app) {
  app.p_DoBG();
  app.p_ResetDraw();
  const CameraStep drift = EaseCamera(app);
  app.p_DoSnow(drift.x, drift.y);
  app.p_AnalogueControl(1);
  app.p_ResetDraw();
}

}  // namespace games
