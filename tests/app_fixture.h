// A fresh application on the headless backend for every test: fixed date, clock and window,
// no input, empty saved state. Helpers run updates and renders the way the real loop does.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "app/boot.h"
#include "platform/headless/headless.h"

class AppTest : public ::testing::Test {
 protected:
  std::unique_ptr<c_MyApp> app;

  void SetUp() override {
    headless::Reset();
    headless::FreshModuleState();  // the module globals outlive an application
    app = std::make_unique<c_MyApp>();
  }
  void TearDown() override { app.reset(); }

  // p_OnCreate, then updates until the staged loader has finished, with one render first so
  // that the scales and visible extents are those of the window.
  void Boot() { headless::BootToMenu(*app); }
  void Step(int n = 1) {
    for (int i = 0; i < n; i++) {
      headless::AdvanceMillisecs(16);
      headless::Update(*app);
    }
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; i++) {
      Step();
      headless::Render(*app);
    }
  }
  // Prepares game `game` (1..26) the way the menu does, and runs the preparation update.
  void StartGame(int game) {
    app->m_Game = game;
    app->m_Mode = 11;
    Step();
  }
  // Game tests: sound slot n holds the stand-in handle 5000 + n, so the trace names the sound,
  // and sound is switched on.
  static constexpr int kFakeSound = 5000;
  void UseFakeSounds() {
    for (int n = 0; n < 100; n++) app->m_Sounds[n] = kFakeSound + n;
    app->m_Settings[5] = 1;
  }
  // How often sound n has played since the trace was last cleared.
  int played(int n) const {
    int count = 0;
    for (const auto& c : headless::SoundTrace())
      if (c.op == "play" && c.a[0] == kFakeSound + n) count++;
    return count;
  }
  int entries() const { return app->m_DrawCount / 15; }
  // The last draw entry of image slot `slot`, the one on top (-1 when the slot is not drawn).
  int lastEntryOf(int slot) const {
    int found = -1;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == static_cast<float>(slot)) found = k;
    return found;
  }
  float entry(int k, int slot) const { return app->m_DrawList[15 * k + slot]; }
};
