// Game L, delayed steering: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Lag() { return p_FreshGame(); }
int c_MyApp::p_Game_Lag() { return p_Game(); }
int c_MyApp::p_Lag_Plus(int /*k*/) { return 0; }
