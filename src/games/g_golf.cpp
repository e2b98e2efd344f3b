// Game G, golf: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Golf() { return p_FreshGame(); }
int c_MyApp::p_Game_Golf() { return p_Game(); }
int c_MyApp::p_Golf_MakeCourse() { return 0; }
