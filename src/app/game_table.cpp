// Which operations run a game: the update in mode 10 and the preparation in mode 11.
// A letter whose game is not in this build falls back to the plain screen.
#include "app/app.h"

// Dispatches the update on m_Game. Values 1 to 26 each reach one game's update. Any other value,
// such as 0, 27 or a negative, reaches p_Game, the plain screen that eases the backdrop and camera
// and draws image slot 0. The callee's return value is passed straight through.
int c_MyApp::p_RunGame() {
  switch (m_Game) {
    case 1: return p_Game_A();
    case 2: return p_Game_Bobby();
    case 3: return p_Game_Q();
    case 4: return p_Game_DarkNinja();
    case 5: return p_Game_Egg();
    case 6: return p_Game_Frantic();
    case 7: return p_Game_Golf();
    case 8: return p_Game_Wrangler();
    case 9: return p_Game_I();
    case 10: return p_Game_Judo();
    case 11: return p_Game_Kernal();
    case 12: return p_Game_Lag();
    case 13: return p_Game_Treasure();
    case 14: return p_Game_Nuke();
    case 15: return p_Game_Otakupunk();
    case 16: return p_Game_Path();
    case 17: return p_Game_Alarming();
    case 18: return p_Game_Rolly();
    case 19: return p_Game_Space();
    case 20: return p_Game_Thrusty();
    case 21: return p_Game_U2();
    case 22: return p_Game_V();
    case 23: return p_Game_Wall();
    case 24: return p_Game_Xplode();
    case 25: return p_Game_Y();
    case 26: return p_Game_Zany();
    default: return p_Game();
  }
}

// Dispatches the preparation with the same numbering as p_RunGame, so a new game needs a case
// under the same number in both switches. For example, m_Game = 7 reaches p_LoadGame_Golf here and
// p_Game_Golf there.
int c_MyApp::p_PrepareGame() {
  switch (m_Game) {
    case 1: return p_LoadGame_A();
    case 2: return p_LoadGame_Bobby();
    case 3: return p_LoadGame_Q();
    case 4: return p_LoadGame_DarkNinja();
    case 5: return p_LoadGame_Egg();
    case 6: return p_LoadGame_Frantic();
    case 7: return p_LoadGame_Golf();
    case 8: return p_LoadGame_Wrangler();
    case 9: return p_LoadGame_I();
    case 10: return p_LoadGame_Judo();
    case 11: return p_LoadGame_Kernal();
    case 12: return p_LoadGame_Lag();
    case 13: return p_LoadGame_Treasure();
    case 14: return p_LoadGame_Nuke();
    case 15: return p_LoadGame_Otakupunk();
    case 16: return p_LoadGame_Path();
    case 17: return p_LoadGame_Alarming();
    case 18: return p_LoadGame_Rolly();
    case 19: return p_LoadGame_Space();
    case 20: return p_LoadGame_Thrusty();
    case 21: return p_LoadGame_U2();
    case 22: return p_LoadGame_V();
    case 23: return p_LoadGame_Wall();
    case 24: return p_LoadGame_Xplode();
    case 25: return p_LoadGame_Y();
    case 26: return p_LoadGame_Zany();
    // Any unlisted value reaches p_FreshGame, the counterpart of the p_Game fallback in p_RunGame.
    default: return p_FreshGame();
  }
}
