// Sound effects: file naming of shared and per-game sounds, the 24-channel ring where the newest
// effect cuts off the oldest, and the sound setting that silences everything.
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

class Sound : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app->p_OnCreate();
    app->m_Sounds[3] = 42;  // stands in for a loaded effect
    headless::SoundTrace().clear();
    headless::LoadLog().clear();
  }
  std::vector<headless::Call> calls(const char* op) const {
    std::vector<headless::Call> out;
    for (const auto& c : headless::SoundTrace())
      if (c.op == op) out.push_back(c);
    return out;
  }
};

}  // namespace

TEST_F(Sound, FileNamesForSharedAndGameSounds) {
  struct Case {
    int n, game;
    const char* path;
  } cases[] = {{5, 0, "sfx/005.wav"},      {99, 0, "sfx/099.wav"},    {10, 0, "sfx/010.wav"},
               {21, 15, "sfx/15/021.wav"}, {21, 1, "sfx/01/021.wav"}, {31, 10, "sfx/10/031.wav"},
               {7, 26, "sfx/26/007.wav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    headless::LoadLog().clear();
    app->p_LoadSFX(c.n, c.game);
    EXPECT_EQ(headless::LoadLog(), std::vector<std::string>{c.path});
  }
}

TEST_F(Sound, MissingFileOrNegativeGameLeavesTheSlotEmpty) {
  app->m_Sounds[21] = 42;
  app->p_LoadSFX(21, -1);  // loads nothing at all
  EXPECT_EQ(app->m_Sounds[21], 0);
  EXPECT_TRUE(headless::LoadLog().empty());

  app->m_Sounds[21] = 42;
  app->p_LoadSFX(21, 98);  // no game has sounds in folder 98
  EXPECT_EQ(app->m_Sounds[21], 0);
  app->p_PlaySFX(21, 1, 1, 0);
  EXPECT_TRUE(calls("play").empty());
}

TEST_F(Sound, PlaysOnTheNextChannelWithRateVolumeAndPan) {
  app->p_PlaySFX(3, 1.5f, 0.25f, -1);
  // The ring index starts at 0 and moves before use: the first effect takes channel 1.
  const auto& t = headless::SoundTrace();
  ASSERT_EQ(t.size(), 5u);
  const char* ops[] = {"stop", "play", "rate", "volume", "pan"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(t[i].op, ops[i]);
  EXPECT_EQ(t[0].a[0], 1);
  EXPECT_EQ(t[1].a[0], 42);
  EXPECT_EQ(t[1].a[1], 1);
  EXPECT_EQ(t[1].a[2], 0);  // once, not looped
  EXPECT_EQ(t[2].a[1], 1.5f);
  EXPECT_EQ(t[3].a[1], 0.25f);
  EXPECT_EQ(t[4].a[1], -1);
  EXPECT_EQ(app->m_LastChannel, 1);
}

TEST_F(Sound, TwentyFifthEffectCutsOffTheFirst) {
  for (int i = 0; i < 25; i++) app->p_PlaySFX(3, 1, 1, 0);
  const auto plays = calls("play");
  ASSERT_EQ(plays.size(), 25u);
  for (int i = 0; i < 25; i++) EXPECT_EQ(plays[i].a[1], (i + 1) % 24) << i;
  // Channel 1 is stopped again right before the 25th effect starts on it.
  const auto stops = calls("stop");
  EXPECT_EQ(stops[24].a[0], 1);
  EXPECT_EQ(app->m_LastChannel, 1);
}

TEST_F(Sound, SoundSettingGatesEveryEffect) {
  struct Case {
    int setting;
    bool plays;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    headless::SoundTrace().clear();
    app->m_Settings[5] = c.setting;
    const int before = app->m_LastChannel;
    app->p_PlaySFX(3, 1, 1, 0);
    EXPECT_EQ(calls("play").size(), c.plays ? 1u : 0u);
    // A silenced effect does not use up a channel either.
    EXPECT_EQ(app->m_LastChannel, c.plays ? (before + 1) % 24 : before);
  }
}

TEST_F(Sound, StopTuneStopsTheMusic) {
  app->m_TunePlaying = 1;
  app->p_StopTune();
  EXPECT_EQ(calls("stopmusic").size(), 1u);
  EXPECT_EQ(app->m_TunePlaying, 0);
}
