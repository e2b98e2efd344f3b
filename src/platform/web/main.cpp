// Zandrolux in a browser: points the game at its preloaded data and the saves kept in IndexedDB
// (both set up by the page before this runs), opens the WebGL2 canvas and hands the application to
// the browser's frame loop. main returns at once; the page keeps the game running.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "platform/framework.h"
#include "platform/web/web_backend.h"

namespace {
c_MyApp* g_app = nullptr;
}

// For the page's tests and benchmark (Module.zxStatus in pre.js), read only: the screen (1 menu,
// 10 playing), the game highlighted or played (1..26), whether the loader is still at work, the
// score, that game's best and most recent recorded scores, and the fingers the game sees down.
extern "C" EMSCRIPTEN_KEEPALIVE int zx_status(int what) {
  if (g_app == nullptr) return -1;
  const int game = g_app->m_Game >= 1 && g_app->m_Game <= 26 ? g_app->m_Game : 1;
  switch (what) {
    case 0: return g_app->m_Mode;
    case 1: return g_app->m_Game;
    case 2: return g_app->m_Reload;
    case 3: return g_app->m_Score;
    case 4: return g_app->m_Records[(game - 1) * 10];
    case 5: return g_app->m_Records[260 + (game - 1) * 10];
    case 6: {
      int fingers = 0;
      for (int i = 0; i < 10; i++) fingers += g_app->m_TouchDown[i] != 0 ? 1 : 0;
      return fingers;
    }
    default: return -1;
  }
}

int main() {
  setenv("ZANDROLUX_DATA", "/data", 0);
  setenv("XDG_DATA_HOME", "/saves", 0);
  const std::string dataProblem = DataProblem();
  if (!dataProblem.empty()) {
    std::fprintf(stderr, "%s\n", dataProblem.c_str());
    return 1;
  }
  if (!OpenWebCanvas()) return 1;
  // Lives as long as the page: the browser never returns control to main.
  g_app = c_MyApp::m_new();
  RunWebLoop(*g_app);
  return 0;
}
