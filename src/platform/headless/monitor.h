// The headless backend's monitor: what fullscreen (F11) switches the window to.
#pragma once

namespace headless {
void SetDesktopSize(int w, int h);  // 1920 x 1080 after every Reset
}  // namespace headless
