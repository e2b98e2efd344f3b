// Game D, stealth sabotage: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_DarkNinja() { return p_FreshGame(); }
int c_MyApp::p_Game_DarkNinja() { return p_Game(); }
int c_MyApp::p_Dark_More() { return 0; }
int c_MyApp::p_Dark_Radar(float /*x*/, float /*y*/, float /*angle*/) { return 0; }
