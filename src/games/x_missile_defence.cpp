// Game X, missile defence: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Xplode() { return p_FreshGame(); }
int c_MyApp::p_Game_Xplode() { return p_Game(); }
int c_MyApp::p_Xplode_Start() { return 0; }
