// Zandrolux in a browser: points the game at its preloaded data and the saves kept in IndexedDB
// (both set up by the page before this runs), opens the WebGL2 canvas, gives the application its
// world board client (on the browser's fetch) and hands it to the browser's frame loop. main
// returns at once; the page keeps the game running.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/watch_state.h"
#include "online/client.h"
#include "platform/framework.h"
#include "platform/state_file.h"
#include "platform/web/web_backend.h"

namespace {

c_MyApp* g_app = nullptr;
bool g_pageServerKnown = false;
long long g_onlineWrites = 0;  // the client's writes already sent on to IndexedDB

// clang-format off
// The page's own score server as pre.js found it: -1 while it still asks, else the length of its
// address ("" for a page from a plain web server), copied into `out` when it fits.
EM_JS(int, zx_page_server, (char* out, int room), {
  const server = Module.zxPageServer;
  if (server === null || server === undefined) return -1;
  if (server.length <= room) {
    for (let i = 0; i < server.length; i++) HEAPU8[out + i] = server.charCodeAt(i) & 255;
  }
  return server.length;
});
// clang-format on

// Once the page knows whether a score server serves it, that server is the world board's unless
// the player names another.
void AdoptPageServer(online::Client& client) {
  char buffer[512];
  const int length = zx_page_server(buffer, static_cast<int>(sizeof buffer));
  if (length < 0) return;
  g_pageServerKnown = true;
  if (length == 0 || length > static_cast<int>(sizeof buffer)) return;
  client.SetDefaultServer(std::string(buffer, static_cast<size_t>(length)));
}

// Once per frame, outside the game's update and draw: the world board's network.
void FrameChores() {
  if (g_app == nullptr || !g_app->m_Online) return;
  online::Client& client = *g_app->m_Online;
  if (!g_pageServerKnown) AdoptPageServer(client);
  client.Pump(static_cast<long long>(emscripten_date_now()));
  // Whatever it wrote (settings, key, outbox), in the frame's update or here, goes to IndexedDB.
  if (client.Writes() != g_onlineWrites) {
    g_onlineWrites = client.Writes();
    SaveFolderChanged();
  }
}

}  // namespace

// For the page's tests and benchmark (Module.zxStatus in pre.js), read only: the screen (1 menu,
// 10 playing), the game highlighted or played (1..26), whether the loader is still at work, the
// score, that game's best and most recent recorded scores, the fingers the game sees down, and
// the world board: whether a server is set, whether the player shares, runs waiting in the
// outbox, the highlighted game's board as the client holds it (state, rows, the player's rank),
// the name box (1 the question to share), the score panel's view (1 world), a run watched (1 the
// player's or a demo, 2 a world run), the score the last watched run ended on, and the verdicts
// waiting to be shown.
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
    case 7: return g_app->m_Online && !g_app->m_Online->Server().empty() ? 1 : 0;
    case 8: return g_app->m_Online && g_app->m_Online->Active() ? 1 : 0;
    case 9: return g_app->m_Online ? g_app->m_Online->Waiting() : 0;
    case 10:
    case 11:
    case 12: {
      if (!g_app->m_Online) return -1;
      const online::WorldBoard b = g_app->m_Online->Board(game, static_cast<long long>(emscripten_date_now()));
      if (what == 10) return static_cast<int>(b.state);
      if (what == 11) return static_cast<int>(b.rows.size());
      return b.hasYou ? b.yourRank : 0;
    }
    case 13: return g_app->m_AskOpen;
    case 14: return g_app->m_ScoreView;
    case 15: return g_app->m_Watch ? (g_app->m_Watch->name.empty() ? 1 : 2) : 0;
    case 16: return g_app->m_LastWatchScore;
    case 17: return static_cast<int>(g_app->m_Notices.size());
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
  // The world board keeps its settings, key and outbox beside the saved state, in IndexedDB.
  g_app->m_Online = std::make_unique<online::Client>(savedstate::Folder(), online::MakeHttp());
  SetWebFrameChores(FrameChores);
  RunWebLoop(*g_app);
  return 0;
}
