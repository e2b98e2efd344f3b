// Game S, cave shooter: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Space() { return p_FreshGame(); }
int c_MyApp::p_Game_Space() { return p_Game(); }
int c_MyApp::p_Space_NextRow() { return 0; }
int c_MyApp::p_Space_At(float /*x*/, float /*y*/) { return 0; }
