// Game Y, match three: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Y() { return p_FreshGame(); }
int c_MyApp::p_Game_Y() { return p_Game(); }
int c_MyApp::p_Y_NewBatch() { return 0; }
int c_MyApp::p_Y_Check_B() { return 0; }
int c_MyApp::p_Y_All() { return 0; }
