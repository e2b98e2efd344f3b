// Game N, tunnel flight: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Nuke() { return p_FreshGame(); }
int c_MyApp::p_Game_Nuke() { return p_Game(); }
int c_MyApp::p_Nuke_Build() { return 0; }
