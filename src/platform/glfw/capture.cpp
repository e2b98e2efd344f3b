// Screenshots (F12) and GIF clips of the last seconds (F9) of the real window.
#include "platform/glfw/internal.h"

namespace zxglfw {

void RequestCapture(bool) {}
void CaptureFrame(int, int) {}

}  // namespace zxglfw
