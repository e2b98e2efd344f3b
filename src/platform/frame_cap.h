// A cap on the frames drawn a second, for screens that change slowly: the idle menu draws at
// half rate and leaves the machine (and a software renderer) more time. Updates keep their rate.
#pragma once

void SetFrameCap(int fps);  // 0: every frame the display or the updates allow
