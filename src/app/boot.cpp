/*
 * Resets shared globals and the seed, then drives an app through Create, one Render and timed
 * Updates.
 */
#include "app/boot.h"

#include "app/app.h"
#include "platform/headless/headless.h"

namespace headless {

void FreshModuleState() {
  SetSeed(1234);
  bb_Zandrolux_jscrw = 640;
  bb_Zandrolux_jscrh = 480;
  bb_Zandrolux_overscan = 0;
  bb_Zandrolux_DebugMode = 0;
  bb_Zandrolux_iCadeControls = 0;
}

void BootToMenu(c_MyApp& app) {
  Create(app);
  Render(app);
  // Stops once m_Reload reads zero, or otherwise after 200 updates, which is 3,200 ms of headless
  // clock.
  for (int i = 0; i < 200 && app.m_Reload != 0; i++) {
    AdvanceMillisecs(16);
    Update(app);
  }
}

}  // namespace headless
