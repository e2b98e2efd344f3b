// Game C, rolling path: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Q() { return p_FreshGame(); }
int c_MyApp::p_Game_Q() { return p_Game(); }
int c_MyApp::p_Q_Builder() { return 0; }
