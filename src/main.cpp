// Zandrolux: opens the game window, creates the one application object and runs it until the
// player quits. Exits with status 1 (and one line saying why) when its data cannot be found or no
// window can be opened.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "platform/framework.h"
#include "platform/glfw/glfw_backend.h"

int main() {
  const std::string dataProblem = DataProblem();
  if (!dataProblem.empty()) {
    std::fprintf(stderr, "%s\n", dataProblem.c_str());
    return 1;
  }
  if (!OpenGlfwWindow()) return 1;
  c_MyApp* app = c_MyApp::m_new();
  app->p_OnCreate();
  const int status = RunGlfwLoop(*app);
  delete app;
  CloseGlfwWindow();
  return status;
}
