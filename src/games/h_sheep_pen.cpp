// Game H, sheep pen: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Wrangler() { return p_FreshGame(); }
int c_MyApp::p_Game_Wrangler() { return p_Game(); }
int c_MyApp::p_Wrangler_Spread() { return 0; }
