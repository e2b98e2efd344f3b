// Test controls of the headless backend: the caller sets the clock, date, device size, keys,
// pointer, pads and the saved state; every drawing and sound call is recorded in a trace.
#pragma once

#include <string>
#include <vector>

#include "platform/framework.h"
#include "platform/replay.h"

namespace headless {

// One recorded framework call. Drawing: op is "color", "alpha", "blend", "rect", "oval", "line",
// "image". Sound: "play", "stop", "rate", "volume", "pan", "stopmusic", "loadsound".
struct Call {
  std::string op;
  float a[8] = {};
  std::string text;  // file name for loads
};

void Reset();  // everything back to a fresh start: 640 x 480, no input, clock 0, empty traces

void SetMillisecs(int ms);
void AdvanceMillisecs(int ms);
void SetDate(int year, int month, int day);
void SetDeviceSize(int w, int h);
void SetDesktopSize(int w, int h);  // the monitor fullscreen (F11) fills: 1920 x 1080 after Reset

void SetKey(int code, bool down);  // a change to down also counts a hit
void TapKey(int code);             // one hit, not held afterwards (down for this update only)
void SetMouse(float x, float y);
void SetTouch(int i, float x, float y);
void SetJoy(int stick, int pad, float x, float y);
void PushChar(int c);

void SetState(const std::string& s);
// Where RunsFolder() keeps runs: "" (after Reset) keeps none; a folder given here must exist.
void SetRunsFolder(const std::string& folder);
std::string State();
int SaveCount();
int FrameCap();  // the frames-a-second cap the game asked for last, 0 for none

std::vector<Call>& DrawTrace();
std::vector<Call>& SoundTrace();
std::vector<std::string>& PrintLog();
std::vector<std::string>& LoadLog();  // every image and sound path asked for
bool KeyboardEnabled();
bool Ended();

// p_OnCreate, recorded when a recording runs.
void Create(c_App& app);
// Runs one update the way the real loop does: the app's update, then the per-update input
// bookkeeping (hits cleared, tapped keys released).
void Update(c_App& app);
void Render(c_App& app);

// Replays: what a callback can read, taken from and put back into the backend's state.
replay::Inputs CaptureInputs();  // empty unless a recording runs (it costs a copy of every key)
void ApplyInputs(const replay::Inputs& in);
// Plays a whole replay into `app` (freshly constructed, not yet created). Renders are replayed
// too, since the render decides the scales the next update maps the pointer with.
void PlayReplay(c_App& app, replay::Reader& tape);

}  // namespace headless
