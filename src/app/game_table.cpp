// Which operations run a game: the update in mode 10 and the preparation in mode 11.
// A letter whose game is not in this build falls back to the plain screen.
#include "app/app.h"

int c_MyApp::p_RunGame() {
  switch (m_Game) {
    case 1: return p_Game_A();
    case 2: return p_Game_Bobby();
    case 23: return p_Game_Wall();
    default: return p_Game();
  }
}

int c_MyApp::p_PrepareGame() {
  switch (m_Game) {
    case 1: return p_LoadGame_A();
    case 2: return p_LoadGame_Bobby();
    case 23: return p_LoadGame_Wall();
    default: return p_FreshGame();
  }
}
