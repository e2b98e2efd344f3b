// Game Q, floor melting: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Alarming() { return p_FreshGame(); }
int c_MyApp::p_Game_Alarming() { return p_Game(); }
int c_MyApp::p_Alarming_Level() { return 0; }
