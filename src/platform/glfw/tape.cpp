// Recording and replaying games in the real window. While a recorded or replayed callback runs,
// the clock, date and device size are pinned to the recorded values (the clock does not move
// inside one callback), and a replay's saves stay in memory so the player's file is untouched.
#include <cstdio>

#include "platform/glfw/glfw_backend.h"
#include "platform/glfw/internal.h"
#include "platform/input_tape.h"
#include "platform/replay.h"

namespace zxglfw {
namespace {

struct Tape {
  bool pinned = false;
  replay::Inputs in;
  // While a watched run pins its recorded inputs, the live callback's own pin waits here.
  bool watching = false;
  bool livePinned = false;
  replay::Inputs live;
  bool replaying = false;
  std::vector<std::string> loads;  // what LoadState answers during the replayed callback
  size_t nextLoad = 0;
  std::string saved;               // the replay's own saves
  bool closeRequested = false;
};

Tape& T() {
  static Tape t;
  return t;
}

void Pin(const replay::Inputs& in) {
  T().in = in;
  T().pinned = true;
}

}  // namespace

const replay::Inputs* Pinned() { return T().pinned ? &T().in : nullptr; }

// The clock, date and window size stand still for the length of a callback, so a game that
// reads the clock twice in one update sees one moment, and a recording of it replays exactly.
void TapeBefore(replay::Callback what) {
  Tape& t = T();
  t.pinned = false;
  replay::TakeClock(t.in);
  t.pinned = true;
  if (!replay::Recording()) return;
  CaptureInputState(t.in);
  replay::BeginCallback(what, t.in);
}

void TapeAfter() {
  if (replay::Recording()) replay::EndCallback();
  T().pinned = false;
}

bool TapeLoadState(std::string& out) {
  Tape& t = T();
  if (!t.replaying) return false;
  out = t.nextLoad < t.loads.size() ? t.loads[t.nextLoad++] : t.saved;
  return true;
}

bool TapeReplaying() { return T().replaying; }

bool TapeKeepsSave(const std::string& state) {
  if (!T().replaying) return false;
  T().saved = state;
  return true;
}

}  // namespace zxglfw

// ---------------------------------------------------------------------------------------------
// [SECTION] Watching a run inside a live callback
// ---------------------------------------------------------------------------------------------

namespace inputtape {

void Capture(replay::Inputs& out) {
  zxglfw::CaptureInputState(out);
  replay::TakeClock(out);
}

void Pin(const replay::Inputs& in) {
  zxglfw::Tape& t = zxglfw::T();
  if (t.watching) return;
  t.watching = true;
  t.livePinned = t.pinned;
  t.live = t.in;
  zxglfw::KeepLiveInput();
  zxglfw::ApplyInputState(in);
  zxglfw::Pin(in);
}

void Unpin() {
  zxglfw::Tape& t = zxglfw::T();
  if (!t.watching) return;
  t.watching = false;
  zxglfw::RestoreLiveInput();
  t.in = t.live;
  t.pinned = t.livePinned;
}

}  // namespace inputtape

// ---------------------------------------------------------------------------------------------
// [SECTION] Backend entry points
// ---------------------------------------------------------------------------------------------

bool StartGlfwRecording(const std::string& path) {
  std::string error;
  if (replay::StartRecording(path, error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

bool FinishGlfwRecording() {
  if (!replay::Recording()) return true;
  std::string error;
  if (replay::StopRecording(error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

void CreateGlfwApp(c_App& app) {
  zxglfw::TapeBefore(replay::Callback::Create);
  app.p_OnCreate();
  zxglfw::TapeAfter();
}

// Each recorded callback runs when its recorded clock comes due, so the replay plays at the
// speed it was played. Closing the window, or the game ending, stops it early.
int ReplayInGlfwWindow(c_App& app, replay::Reader& tape) {
  using zxglfw::T;
  GLFWwindow* window = zxglfw::Window();
  if (window == nullptr) return 1;
  T().replaying = true;
  // The player's own keys do not reach a replayed game; Escape or closing the window stops it.
  glfwSetWindowCloseCallback(window, [](GLFWwindow* w) {
    glfwSetWindowShouldClose(w, GLFW_FALSE);
    T().closeRequested = true;
  });
  replay::Event e;
  double due = glfwGetTime();
  int lastMs = 0, shownW = 0, shownH = 0;
  bool first = true;
  while (!AppEnded() && tape.Next(e)) {
    if (!first) due += MillisecsBetween(lastMs, e.in.ms) / 1000.0;
    first = false;
    lastMs = e.in.ms;
    for (double now = glfwGetTime(); now < due; now = glfwGetTime()) glfwWaitEventsTimeout(due - now);
    glfwPollEvents();
    if (T().closeRequested || glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) break;
    if (e.in.devW > 0 && e.in.devH > 0 && (e.in.devW != shownW || e.in.devH != shownH)) {
      shownW = e.in.devW;
      shownH = e.in.devH;
      SetGlfwWindow(shownW, shownH, 8, 8, 8, 0, 0, 0, false);
    }
    zxglfw::ApplyInputState(e.in);
    zxglfw::Pin(e.in);
    T().loads = e.loads;
    T().nextLoad = 0;
    switch (e.what) {
      case replay::Callback::Create:
        app.p_OnCreate();
        break;
      case replay::Callback::Update:
        app.p_OnUpdate();
        zxglfw::AfterUpdate();
        break;
      case replay::Callback::Render: {
        int fbW = 0, fbH = 0;
        glfwGetFramebufferSize(window, &fbW, &fbH);
        if (fbW > 0 && fbH > 0) {
          zxglfw::BeginFrame(fbW, fbH);
          app.p_OnRender();
          zxglfw::FlushBatch();
          zxglfw::CaptureFrame(fbW, fbH);  // F12 and F9 work while watching a replay too
          zxglfw::EndFrame();
          glfwSwapBuffers(window);
        }
        break;
      }
      case replay::Callback::Suspend:
        app.p_OnSuspend();
        break;
      case replay::Callback::Resume:
        app.p_OnResume();
        break;
    }
    T().pinned = false;
  }
  return 0;
}
