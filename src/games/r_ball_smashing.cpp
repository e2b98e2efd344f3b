// Game R, ball smashing: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Rolly() { return p_FreshGame(); }
int c_MyApp::p_Game_Rolly() { return p_Game(); }
int c_MyApp::p_Rolly_Balls() { return 0; }
int c_MyApp::p_SmashBalls(float /*radius*/, int /*a*/, int /*b*/) { return 0; }
