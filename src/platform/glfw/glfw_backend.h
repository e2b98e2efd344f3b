// The entry points of the real backend, for main.cpp and the renderer benchmark. The game itself
// only ever calls the framework operations of platform/framework.h.
#pragma once

#include <functional>

#include "platform/framework.h"

// Opens the 640 x 480 window with its OpenGL 3.3 context (and the sound device when `withSound`).
// Prints one line saying why and returns false when no window can be had.
bool OpenGlfwWindow(bool withSound = true);

// The player's own window: opens it where it was left last time (size, place, monitor and, when
// `allowFullscreen`, fullscreen), or at the largest whole multiple of 640 x 480 that fits the
// monitor comfortably on a first run, and from now on remembers it. Returns whether it is
// fullscreen.
bool RestoreGlfwWindowPlacement(bool allowFullscreen);

// Runs the application until EndApp: fixed-rate updates, one render per displayed frame, focus
// changes passed on as suspend and resume. Returns the exit status (0 after EndApp).
int RunGlfwLoop(c_App& app);

// Called once per pass of RunGlfwLoop, before its updates and outside them and the render (the
// world board's network is pumped there); an empty function for none.
void SetGlfwFrameHook(std::function<void()> hook);

// Frees the window, the textures and the sound device.
void CloseGlfwWindow();

// For tools that draw frames themselves: a frame is BeginGlfwFrame, drawing operations,
// EndGlfwFrame (which draws the batch and presents it).
void BeginGlfwFrame();
void EndGlfwFrame();
int GlfwDrawCallsLastFrame();  // draw calls the renderer issued for the last finished frame
double GlfwFillLastFrame();    // pixels its triangles covered (overlaps counted each time)
void SetGlfwVsync(bool on);
// For the benchmark: every later RunGlfwLoop also returns (with 0) after `seconds` or after
// `frames` more frames, whichever comes first (0 = no such limit); and the frames it has shown.
void LimitGlfwLoop(double seconds, int frames);
int GlfwFramesShown();

// Replays: recording runs around the loop; a replay drives the app itself (tape.cpp).
namespace replay { class Reader; }
bool StartGlfwRecording(const std::string& path);  // prints why not
bool FinishGlfwRecording();                         // writes the end mark
void CreateGlfwApp(c_App& app);                     // p_OnCreate, recorded when recording
int ReplayInGlfwWindow(c_App& app, replay::Reader& tape);
