// What the files of the real backend share among themselves: the one window, the renderer's
// frame hooks and texture table, the input bookkeeping around each update, and the sound device.
// Only files under platform/glfw/ include this.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>

namespace zxglfw {

GLFWwindow* Window();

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
// Appends one textured quad (corners in pixels, uv rectangle) with the current colour and blend.
void BatchImageQuad(unsigned texture, const float x[4], const float y[4], float u0, float v0, float u1, float v1);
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

// audio.cpp
void InitAudio();
void ShutdownAudio();

}  // namespace zxglfw
