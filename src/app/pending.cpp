// TEMPORARY while the subsystems are being written in parallel: weak placeholders so that the
// program links before every part exists. Each real definition overrides its placeholder.
// This file is deleted once every subsystem has landed.
#include "app/app.h"

// Marks a definition weak, a GCC and Clang attribute. A non-weak definition of the same symbol
// wins at link time, and a body here is used only when no such definition exists.
#define ZX_PENDING __attribute__((weak))

// Empty braces value-initialise the array, so each of its 57 pointers is null.
extern const char* const bb_Zandrolux_CreditText[57] ZX_PENDING = {};

// The non-weak p_Text and p_rstr in text.cpp, which lay out glyphs and pad numbers, take
// precedence over these two.
ZX_PENDING int c_MyApp::p_Text(float, float, const std::string&, float, float) { return 0; }
ZX_PENDING std::string c_MyApp::p_rstr(int, int, const std::string&) { return ""; }
ZX_PENDING int c_MyApp::p_LoadImg(int, const std::string&, int, int, int, int) { return 0; }
ZX_PENDING int c_MyApp::p_LoadFont(int, const std::string&, int, int) { return 0; }
ZX_PENDING int c_MyApp::p_Reload() { return 0; }
// Clears m_Reload at once; p_FitScreen raises that flag on a new window size, and BootToMenu polls
// it to know loading is done.
ZX_PENDING int c_MyApp::p_Loader() { m_Reload = 0; return 0; }
ZX_PENDING int c_MyApp::p_LoadSFX(int, int) { return 0; }
ZX_PENDING int c_MyApp::p_PlaySFX(int, float, float, float) { return 0; }
ZX_PENDING int c_MyApp::p_StopTune() { return 0; }
ZX_PENDING int c_MyApp::p_PlayKey(int, int, int) { return 0; }
ZX_PENDING int c_MyApp::p_PlayKeyAll(int, int) { return 0; }
// Both sticks read as centred, 0 on each axis.
ZX_PENDING float c_MyApp::p_StickX(int, int) { return 0; }
ZX_PENDING float c_MyApp::p_StickY(int, int) { return 0; }
ZX_PENDING int c_MyApp::p_AnalogueControl(int) { return 0; }
ZX_PENDING int c_MyApp::p_iCade(int) { return 0; }
ZX_PENDING int c_MyApp::p_Button(int, float, float, float) { return 0; }
ZX_PENDING int c_MyApp::p_Button0(int, float, float, float) { return 0; }
ZX_PENDING int c_MyApp::p_MouseIn(float, float, float, float) { return 0; }
ZX_PENDING int c_MyApp::p_MouseIn_Centered(float, float, float, float) { return 0; }
ZX_PENDING int c_MyApp::p_Touch(float, float, float, float) { return 0; }
// Saving and loading do nothing and report 0.
ZX_PENDING int c_MyApp::p_Save() { return 0; }
ZX_PENDING int c_MyApp::p_Load() { return 0; }
ZX_PENDING int c_MyApp::p_GameID(int) { return 0; }
ZX_PENDING std::string c_MyApp::p_Nth(int) { return ""; }
ZX_PENDING int c_MyApp::p_Menu() { return 0; }
ZX_PENDING int c_MyApp::p_DoSnow(float, float) { return 0; }
ZX_PENDING int c_MyApp::p_OptionBox() { return 0; }
ZX_PENDING int c_MyApp::p_CreditBox() { return 0; }
ZX_PENDING int c_MyApp::p_FreshGame() { return 0; }
ZX_PENDING int c_MyApp::p_InGame() { return 0; }
ZX_PENDING int c_MyApp::p_PauseMenu() { return 0; }
ZX_PENDING int c_MyApp::p_ScoreDisplay(int) { return 0; }
ZX_PENDING int c_MyApp::p_ScoreDisplayB(int) { return 0; }
ZX_PENDING std::string c_MyApp::p_MyNth() { return ""; }
ZX_PENDING int c_MyApp::p_GameOver() { return 0; }
ZX_PENDING int c_MyApp::p_LoadMenu() { return 0; }
ZX_PENDING int c_MyApp::p_DoBG() { return 0; }
ZX_PENDING std::string c_MyApp::p_BadgeID(int) { return ""; }
ZX_PENDING std::string c_MyApp::p_BadgeName(int) { return ""; }
ZX_PENDING int c_MyApp::p_ShowBadges() { return 0; }
ZX_PENDING int c_MyApp::p_BadgesBox() { return 0; }
// Returns the low bound, so p_Rand(2, 5) gives 2 on every call and nothing random remains.
ZX_PENDING float c_MyApp::p_Rand(float lo, float) { return lo; }
// -1 lies outside any array index; p_FreeObj and p_FreeObjB return it too.
ZX_PENDING int c_MyApp::p_FreeParticle() { return -1; }
ZX_PENDING int c_MyApp::p_AddParticle(int, float, float, float, float, int, int, int) { return 0; }
ZX_PENDING int c_MyApp::p_ThrowParticle(float, float, int, int, float, float) { return 0; }
ZX_PENDING int c_MyApp::p_Gimme(int, float, float) { return 0; }
ZX_PENDING int c_MyApp::p_ResetParticles(int) { return 0; }
ZX_PENDING int c_MyApp::p_DoParticles(float) { return 0; }
ZX_PENDING int c_MyApp::p_FreeObj(int) { return -1; }
ZX_PENDING int c_MyApp::p_FreeObjB(int) { return -1; }
ZX_PENDING int c_MyApp::p_ResetGrid() { return 0; }
ZX_PENDING int c_MyApp::p_ResetStars(int) { return 0; }
ZX_PENDING int c_MyApp::p_DoStars(float, float) { return 0; }
ZX_PENDING int c_MyApp::p_DoGrass(float, float) { return 0; }
ZX_PENDING int c_MyApp::p_DoVortex(float, float) { return 0; }
// Reports no crossing for every pair of segments.
ZX_PENDING bool c_MyApp::p_LinesCollide(float, float, float, float, float, float, float, float) { return false; }
// Setting m_Mode to 10, the update mode, moves a preparation straight to play with no setup of its
// own.
ZX_PENDING int c_MyApp::p_LoadGame_A() { m_Mode = 10; return 0; }
// Runs the plain screen, as p_RunGame's default does for an unknown game.
ZX_PENDING int c_MyApp::p_Game_A() { return p_Game(); }
ZX_PENDING int c_MyApp::p_LoadGame_Bobby() { m_Mode = 10; return 0; }
ZX_PENDING int c_MyApp::p_Game_Bobby() { return p_Game(); }
// Game_Wall behaves as Game_A and Game_Bobby do.
ZX_PENDING int c_MyApp::p_LoadGame_Wall() { m_Mode = 10; return 0; }
ZX_PENDING int c_MyApp::p_Game_Wall() { return p_Game(); }
