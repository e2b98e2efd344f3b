// The application's state, named field by field for the two jobs that need it whole:
// - a game's run starts from what the game can read when it starts (the input latches, the
//   pointer, the settings, the scales of the last render...), written down beside the run;
// - watching a run borrows the whole application, so the menu's state is set aside first and
//   given back afterwards exactly as it was.
// A field added to c_MyApp that a game or the menu reads belongs in one of these lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"

namespace world {

// What a game reads from the moment it starts. The game's own scalars, objects, grid and
// particles are cleared by the start itself and are not listed. `v(name, field)` is called for
// every int, float and fixed array.
template <class V>
void VisitGameStart(c_MyApp& a, V&& v) {
  // Screens, latches and the pointer.
  v("mode", a.m_Mode);
  v("game", a.m_Game);
  v("devW", a.m_DevW);
  v("devH", a.m_DevH);
  v("fullscreen", a.m_Fullscreen);
  v("padControl", a.m_PadControl);
  v("padPlayer", a.m_PadPlayer);
  v("paused", a.m_Paused);
  v("pauseSlide", a.m_PauseSlide);
  v("pauseY", a.m_PauseY);
  v("pauseChoice", a.m_PauseChoice);
  v("menuSlide", a.m_MenuSlide);
  v("lastUpdateMs", a.m_LastUpdateMs);
  v("ups", a.m_Ups);
  v("upsSmooth", a.m_UpsSmooth);
  v("mouseX", a.m_MouseX);
  v("mouseY", a.m_MouseY);
  v("mouseLastX", a.m_MouseLastX);
  v("mouseLastY", a.m_MouseLastY);
  v("mouseDown", a.m_MouseDown);
  v("mouseWasDown", a.m_MouseWasDown);
  v("mouseHit", a.m_MouseHit);
  v("touchLatch", a.m_TouchLatch);
  v("keyLatch", a.m_KeyLatch);
  v("creditsOpen", a.m_CreditsOpen);
  v("optionsOpen", a.m_OptionsOpen);
  v("badgesOpen", a.m_BadgesOpen);
  v("creditsSlide", a.m_CreditsSlide);
  v("optionsSlide", a.m_OptionsSlide);
  v("optionRow", a.m_OptionRow);
  v("boxKeyLatch", a.m_BoxKeyLatch);
  v("boxTouchLatch", a.m_BoxTouchLatch);
  v("noHud", a.m_NoHud);
  v("gameOver", a.m_GameOver);
  v("landscape", a.m_Landscape);
  v("lastRenderMs", a.m_LastRenderMs);
  v("fps", a.m_Fps);
  v("fpsSmooth", a.m_FpsSmooth);
  v("jinglePlayed", a.m_JinglePlayed);
  v("unlockOverride", a.m_UnlockOverride);
  // Controls.
  v("fire", a.m_Fire);
  v("analogueX", a.m_AnalogueX);
  v("analogueY", a.m_AnalogueY);
  v("keyVelX", a.m_KeyVelX);
  v("keyVelY", a.m_KeyVelY);
  v("stickCX", a.m_StickCX);
  v("stickCY", a.m_StickCY);
  v("buttonHit", a.m_ButtonHit);
  v("settings", a.m_Settings);
  v("virtualKeys", a.m_VirtualKeys);
  v("touchDown", a.m_TouchDown);
  v("touchX", a.m_TouchX);
  v("touchY", a.m_TouchY);
  // Drawing state and the scales of the last render.
  v("sizeX", a.m_SizeX);
  v("sizeY", a.m_SizeY);
  v("rot", a.m_Rot);
  v("colR", a.m_ColR);
  v("colG", a.m_ColG);
  v("colB", a.m_ColB);
  v("alpha", a.m_Alpha);
  v("blend", a.m_Blend);
  v("clsR", a.m_ClsR);
  v("clsG", a.m_ClsG);
  v("clsB", a.m_ClsB);
  v("clsA", a.m_ClsA);
  v("scaleX", a.m_ScaleX);
  v("scaleY", a.m_ScaleY);
  v("bgR", a.m_BgR);
  v("bgG", a.m_BgG);
  v("bgB", a.m_BgB);
  v("bgTargetR", a.m_BgTargetR);
  v("bgTargetG", a.m_BgTargetG);
  v("bgTargetB", a.m_BgTargetB);
  v("screenW", bb_Zandrolux_jscrw);
  v("screenH", bb_Zandrolux_jscrh);
  v("debug", bb_Zandrolux_DebugMode);
  v("iCade", bb_Zandrolux_iCadeControls);
  // The frame around the game.
  v("score", a.m_Score);
  v("shownScore", a.m_ShownScore);
  v("gameOverTimer", a.m_GameOverTimer);
  v("hudFlip", a.m_HudFlip);
  v("gearAngle", a.m_GearAngle);
  v("spiroA", a.m_SpiroA);
  v("spiroB", a.m_SpiroB);
  v("spiroSpeed", a.m_SpiroSpeed);
  v("spiroHue", a.m_SpiroHue);
  v("spiroR", a.m_SpiroR);
  v("camX", a.m_CamX);
  v("camY", a.m_CamY);
  v("camTargetX", a.m_CamTargetX);
  v("camTargetY", a.m_CamTargetY);
  v("particleLast", a.m_ParticleLast);
  v("starLast", a.m_StarLast);
  v("hitX", a.m_HitX);
  v("hitY", a.m_HitY);
  v("creditScroll", a.m_CreditScroll);
  v("creditLine", a.m_CreditLine);
  v("badgesScroll", a.m_BadgesScroll);
  v("badgesScrollTarget", a.m_BadgesScrollTarget);
}

// Everything else the menu shows or keeps that a watched game may change.
template <class V>
void VisitMenuRest(c_MyApp& a, V&& v) {
  v("menuGame", a.m_MenuGame);
  v("records", a.m_Records);
  v("badges", a.m_Badges);
  v("badgePopId", a.m_BadgePopId);
  v("badgePopTime", a.m_BadgePopTime);
  v("gameVar", a.m_GameVar);
  v("obj", a.m_Obj);
  v("particles", a.m_Particles);
  v("stars", a.m_Stars);
  v("spiroTrail", a.m_SpiroTrail);
  v("menuItems", a.m_MenuItems);
  v("channels", a.m_Channels);
  v("lastChannel", a.m_LastChannel);
  v("drawCount", a.m_DrawCount);
  v("drawList", a.m_DrawList);
}

// The game-start fields as text, one "name value..." line each, floats exact to the bit.
std::string GameStartText(c_MyApp& app);
// Sets every field named in `text`; unknown names and short arrays are left alone, so a run
// written before a field was added still plays. False with `error` set on a malformed line.
bool ApplyGameStartText(c_MyApp& app, const std::string& text, std::string& error);

// The menu set aside while a run is watched: every field of both lists, the random generator
// and the catalogue texts.
class Kept {
 public:
  void Take(c_MyApp& app);
  void GiveBack(c_MyApp& app) const;

 private:
  std::vector<uint8_t> bytes_;
  std::string title1_, title2_, desc_;
  int seed_ = 0;
};

}  // namespace world
