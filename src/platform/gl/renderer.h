// The batched GL renderer (renderer.cpp) as the backends that draw with it see it: the desktop
// window (OpenGL 3.3) and the browser page (WebGL2). No window system here.
#pragma once

namespace zxglfw {

bool InitRenderer();
void ShutdownRenderer();
void BeginFrame(int fbW, int fbH);
void EndFrame();        // draws everything batched since BeginFrame
void FlushBatch();      // draws what is batched so far (before a texture goes away)
// Builds one shader program that no frame has needed yet, so the frame that first needs it does
// not wait for it; false once all are built.
bool BuildNextProgram();
int DrawCallsLastFrame();
double FillLastFrame();  // pixels the last finished frame's triangles covered
double FilteredFillLastFrame();  // the part of them that filtered texels (turned or scaled sprites)
// Appends one textured convex polygon of n <= 8 corners (in pixels, each with its texture
// coordinates) with the current colour and blend, read the way `sampling` says (SpriteSampling).
void BatchImagePolygon(unsigned texture, int n, const float* x, const float* y, const float* u, const float* v,
                       float sampling);
bool DrawingVisible();  // false while the current alpha makes everything invisible

// Frees every image's textures; each backend's image code defines it (the renderer calls it as it
// shuts down).
void DiscardAllImages();

}  // namespace zxglfw
