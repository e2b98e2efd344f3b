// Game F, dodging swimmer: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Frantic() { return p_FreshGame(); }
int c_MyApp::p_Game_Frantic() { return p_Game(); }
int c_MyApp::p_Frantic_Throw() { return 0; }
