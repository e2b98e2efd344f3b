// A fresh application on the headless backend, brought to its menu the way the real loop brings
// it there: what the tests, the demo maker, the run checker, the determinism tool and the
// benchmarks all start from.
#pragma once

class c_MyApp;

namespace headless {

// The module globals that outlive an application back to their start values (a 640 x 480 visible
// extent, no overscan, debug mode and iCade controls off) and the seed fixed at 1234.
void FreshModuleState();

// Creates `app`, renders once so the window's scales and visible extent hold, then runs updates
// 16 ms apart until the staged loader has finished (at most 200).
void BootToMenu(c_MyApp& app);

}  // namespace headless
