// Game Z, parcel sorting: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Zany() { return p_FreshGame(); }
int c_MyApp::p_Game_Zany() { return p_Game(); }
