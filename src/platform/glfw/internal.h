// What the files of the real backend share among themselves: the one window, the renderer's
// frame hooks and texture table, the input bookkeeping around each update, and the sound device.
// Only files under platform/glfw/ include this.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>

#include "platform/replay.h"

namespace zxglfw {

GLFWwindow* Window();
GLFWwindow* UploadWindow();  // hidden, sharing the game's textures; nullptr when there is none

// window_icon.cpp
void SetWindowIcon(GLFWwindow* window);  // from the icons in the data folder

// renderer.cpp
bool InitRenderer();
void ShutdownRenderer();
void BeginFrame(int fbW, int fbH);
void EndFrame();        // draws everything batched since BeginFrame
void FlushBatch();      // draws what is batched so far (before a texture goes away)
int DrawCallsLastFrame();
double FillLastFrame();  // pixels the last finished frame's triangles covered
double FilteredFillLastFrame();  // the part of them that filtered texels (turned or scaled sprites)
// Appends one textured convex polygon of n <= 8 corners (in pixels, each with its texture
// coordinates) with the current colour and blend, read the way `sampling` says (SpriteSampling).
void BatchImagePolygon(unsigned texture, int n, const float* x, const float* y, const float* u, const float* v,
                       float sampling);
bool DrawingVisible();  // false while the current alpha makes everything invisible

// images.cpp
void DiscardAllImages();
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

// audio.cpp
void InitAudio();
void ShutdownAudio();

}  // namespace zxglfw
