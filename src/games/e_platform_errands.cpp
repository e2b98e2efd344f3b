// Game E, platform errands: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Egg() { return p_FreshGame(); }
int c_MyApp::p_Game_Egg() { return p_Game(); }
int c_MyApp::p_Egg_Prepare() { return 0; }
int c_MyApp::p_DrawEgg(float /*x*/, float /*y*/, int /*index*/, float /*phase*/, float /*tilt*/, int /*mark*/) { return 0; }
