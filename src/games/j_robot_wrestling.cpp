// Game J, robot wrestling: not built yet. Until it is, the letter starts an empty field that never ends.
#include "app/app.h"

int c_MyApp::p_LoadGame_Judo() { return p_FreshGame(); }
int c_MyApp::p_Game_Judo() { return p_Game(); }
int c_MyApp::p_Judo_Add() { return 0; }
float c_MyApp::p_Judo_Wrap(float /*x*/) { return 0; }
