// Game O, room shooter: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Otakupunk() { return p_FreshGame(); }
int c_MyApp::p_Game_Otakupunk() { return p_Game(); }
int c_MyApp::p_Otaku_Fill(int /*room*/) { return 0; }
int c_MyApp::p_Otaku_Room(float /*x*/) { return 0; }
