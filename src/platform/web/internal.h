// What the files of the browser backend share among themselves: the page's clock pin around each
// callback, the input bookkeeping around each update and the image pump. Only files under
// platform/web/ include this. The renderer and sprite sheets are the shared GL core's (gl/renderer.h,
// gl/sheet.h), drawn through WebGL2.
#pragma once

#include "platform/replay.h"

namespace zxweb {

// window.cpp
const replay::Inputs* Pinned();  // the clock, date and canvas size the running callback sees

// input.cpp
void InstallInput();   // keyboard, mouse and touch listeners on the page
void BeforeUpdate();   // reads the pads
void AfterUpdate();    // clears the hit counts and releases one-update keys
void SetPointerScale(float sx, float sy, float left, float top);  // CSS pixels to canvas pixels
void CaptureInputState(replay::Inputs& out);
void ApplyInputState(const replay::Inputs& in);
void KeepLiveInput();
void RestoreLiveInput();
bool TakeScreenshotRequest();  // F12 went down since the last frame
void TapKey(int code);         // a key pressed and released for the player, between updates

// images.cpp
void NewImageFrame();   // a frame begins: the image pump's budget starts afresh
void PumpImageLoads();  // decodes and uploads what was asked for, within the frame's budget
bool ImagesWaiting();   // a sheet is still to be decoded

}  // namespace zxweb
