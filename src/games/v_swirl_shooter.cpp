// Game V, swirl shooter: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_V() { return p_FreshGame(); }
int c_MyApp::p_Game_V() { return p_Game(); }
int c_MyApp::p_Vortex_Throw() { return 0; }
