// Plays a replay on the headless backend: each recorded callback gets exactly the inputs it had
// when it was recorded, so the game takes the same path without a window or a sound device.
#include "platform/headless/headless.h"

namespace headless {

void PlayReplay(c_App& app, replay::Reader& tape) {
  replay::Event e;
  while (tape.Next(e) && !Ended()) {
    ApplyInputs(e.in);
    if (!e.loads.empty()) SetState(e.loads.front());
    switch (e.what) {
      case replay::Callback::Create:
        app.p_OnCreate();
        break;
      case replay::Callback::Update:
        Update(app);
        break;
      case replay::Callback::Render:
        Render(app);
        DrawTrace().clear();  // a long replay would otherwise keep every frame's calls
        break;
      case replay::Callback::Suspend:
        app.p_OnSuspend();
        break;
      case replay::Callback::Resume:
        app.p_OnResume();
        break;
    }
    SoundTrace().clear();
  }
}

}  // namespace headless
