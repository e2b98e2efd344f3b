// GetDate of the real backends (the desktop window and the browser page).
#pragma once

#include "platform/replay.h"

namespace replay {

// The pinned date while a recorded callback runs (`pinned` not null), else the local time now;
// out[6] (milliseconds) is always 0.
void DateNow(const Inputs* pinned, int out[7]);

}  // namespace replay
