// What the files of the real backend share among themselves: the one window, the renderer's
// frame hooks and texture table, and the input bookkeeping around each update.
// Only files under platform/glfw/ include this.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>

#include "platform/gl/renderer.h"
#include "platform/replay.h"

namespace zxglfw {

GLFWwindow* Window();
GLFWwindow* UploadWindow();  // hidden, sharing the game's textures; nullptr when there is none

// window_icon.cpp
void SetWindowIcon(GLFWwindow* window);  // from the icons in the data folder

// gl/renderer.cpp: see gl/renderer.h

// images.cpp
void PumpImageLoads();   // uploads decoded images within a small budget (GL context current)
void StopImageLoader();  // stops and joins the decoding thread

// input.cpp
void InstallInputCallbacks(GLFWwindow* window);
void LoadPadMappings(const std::string& saveFolder);
void BeforeUpdate();  // polls the pads
void AfterUpdate();   // clears the hit counts and releases one-update keys
void SetPointerScale(float sx, float sy);  // window coordinates to framebuffer pixels
void CaptureInputState(replay::Inputs& out);  // keys, hits, pointer, pads, queued characters
void ApplyInputState(const replay::Inputs& in);
void KeepLiveInput();     // sets the whole live input state aside...
void RestoreLiveInput();  // ...and brings it back, one-update keys and all

// tape.cpp: recording and replaying around each callback
const replay::Inputs* Pinned();  // the recorded inputs while a recorded/replayed callback runs
void TapeBefore(replay::Callback what);
void TapeAfter();
bool TapeLoadState(std::string& out);       // true while replaying: the recorded answer
bool TapeKeepsSave(const std::string& state);  // true while replaying: kept in memory only
bool TapeReplaying();

// capture.cpp: screenshots and clips
void RequestCapture(bool clip);  // F12 (false) or F9 (true) went down
// After the frame is drawn and flushed, before EndFrame: takes the pictures, then adds the notice.
void CaptureFrame(int fbW, int fbH);
void FinishCaptures();                // waits for a file still being written (GL context current)
void GrabClipFrameNow(int fbW, int fbH);  // for the benchmark: one ring frame from the back buffer
size_t ClipRingBytes();                   // pixels the ring holds now

}  // namespace zxglfw
