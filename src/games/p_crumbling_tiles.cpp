// Game P, crumbling tiles: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Path() { return p_FreshGame(); }
int c_MyApp::p_Game_Path() { return p_Game(); }
int c_MyApp::p_Path_Make() { return 0; }
