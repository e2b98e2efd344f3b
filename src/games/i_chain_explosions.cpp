// Game I, chain explosions: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_I() { return p_FreshGame(); }
int c_MyApp::p_Game_I() { return p_Game(); }
int c_MyApp::p_I_Prepare() { return 0; }
int c_MyApp::p_iBurst(float /*x*/, float /*y*/, int /*count*/, int /*pattern*/) { return 0; }
