// Game T, cave flyer: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Thrusty() { return p_FreshGame(); }
int c_MyApp::p_Game_Thrusty() { return p_Game(); }
int c_MyApp::p_Thrusty_Build() { return 0; }
