// Game M, dungeon crawl: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Treasure() { return p_FreshGame(); }
int c_MyApp::p_Game_Treasure() { return p_Game(); }
int c_MyApp::p_Treasure_Spawn() { return 0; }
int c_MyApp::p_Treasure_Walk(int /*x*/, int /*y*/, int /*keyed*/) { return 0; }
