// Player controls: which keys, pad buttons, sticks and virtual buttons drive each action (with
// and without an iCade cabinet), the inertia of the analogue control, the touch stick, and the
// pointer hit boxes of buttons and touch areas.
#include <set>
#include <vector>

#include "app_fixture.h"

namespace {

// Each test compares the full set of active actions among these codes, so an action that turns on
// by accident also fails.
const int kActions[] = {0, 3, 5, 8, 10, 11, 12, 13, 14, 15, 98, 99};

class ControlsTest : public AppTest {
 protected:
  // Calls p_PlayKey for every action with the given stick flag and player, and keeps those that
  // return nonzero.
  std::set<int> activeFor(int player, int useStick = 0) {
    std::set<int> on;
    for (int a : kActions) {
      if (app->p_PlayKey(a, useStick, player)) on.insert(a);
    }
    return on;
  }
  void touch(int i, int x, int y) {
    app->m_TouchDown[i] = 1;
    app->m_TouchX[i] = x;
    app->m_TouchY[i] = y;
  }
  // All 10 finger slots are lifted, with their positions set to kUnset so no earlier touch
  // lingers.
  void clearTouches() {
    for (int i = 0; i < 10; i++) {
      app->m_TouchDown[i] = 0;
      app->m_TouchX[i] = static_cast<int>(kUnset);
      app->m_TouchY[i] = static_cast<int>(kUnset);
    }
  }
};

struct KeyCase {
  int code;
  std::set<int> plain;  // actions it drives with iCade controls off
  std::set<int> icade;  // ... and on
};

// With iCade off, letters drive the same actions as their matching keys. With iCade on, only the
// arrows, 32, 13, 17 and 16 keep their actions, and 27, 46 and 8 keep 99 but lose 98.
const std::vector<KeyCase> kKeyCases = {
    {38, {0}, {0}},          {'W', {0}, {}},          {37, {3}, {3}},        {'A', {3}, {}},
    {39, {5}, {5}},          {'D', {5}, {}},          {40, {8}, {8}},        {'S', {8}, {}},
    {'Z', {10}, {}},         {'J', {10}, {}},         {32, {10}, {10}},      {13, {10}, {10}},
    {'X', {11}, {}},         {'K', {11}, {}},         {17, {11}, {11}},      {'C', {12}, {}},
    {'L', {12}, {}},         {16, {12}, {12}},        {'V', {13}, {}},       {'I', {13}, {}},
    {'B', {14}, {}},         {'U', {14}, {}},         {'N', {15}, {}},       {'O', {15}, {}},
    {27, {98, 99}, {99}},    {192, {98, 99}, {}},     {46, {98, 99}, {99}},  {8, {98, 99}, {99}},
    {'E', {}, {}},           {'Q', {}, {}},           {'H', {}, {}},         {1, {}, {}},
};

TEST_F(ControlsTest, EachKeyDrivesExactlyItsActionsWithAndWithoutICade) {
  for (const KeyCase& c : kKeyCases) {
    headless::SetKey(c.code, true);
    bb_Zandrolux_iCadeControls = 0;
    EXPECT_EQ(activeFor(0), c.plain) << "key " << c.code;
    // The keyboard alone never goes back.
    std::set<int> alone = c.plain;
    alone.erase(98);
    // Player -1 sees the same keys as player 0, minus action 98.
    EXPECT_EQ(activeFor(-1), alone) << "key " << c.code << " player -1";
    EXPECT_EQ(activeFor(3), c.plain) << "key " << c.code << " player 3";
    bb_Zandrolux_iCadeControls = 1;
    EXPECT_EQ(activeFor(0), c.icade) << "key " << c.code << " iCade";
    EXPECT_EQ(activeFor(-1), c.icade) << "key " << c.code << " iCade player -1";
    headless::SetKey(c.code, false);
  }
}

TEST_F(ControlsTest, PadButtonsBelongToTheirPlayerOnly) {
  struct PadCase {
    int button;
    std::set<int> plain, icade;
  };
  const std::vector<PadCase> cases = {
      {9, {0}, {0}},   {8, {3}, {3}},   {10, {5}, {5}},  {11, {8}, {8}},        {0, {10}, {10}},
      {1, {11}, {11}}, {2, {12}, {12}}, {3, {13}, {13}}, {4, {14}, {14}},        {5, {15}, {15}},
      {6, {98, 99}, {99}}, {7, {98, 99}, {99}}, {14, {98, 99}, {99}}, {12, {}, {}}, {13, {}, {}},
  };
  for (const PadCase& c : cases) {
    // A pad button's code is 256 + 32 * pad + button. Here that is pad 2, so the codes run from
    // 320.
    const int code = 256 + 32 * 2 + c.button;
    headless::SetKey(code, true);
    bb_Zandrolux_iCadeControls = 0;
    EXPECT_EQ(activeFor(2), c.plain) << "button " << c.button;
    // Only the owning player sees a pad's buttons. Neither player 1 nor player -1 does.
    EXPECT_EQ(activeFor(1), std::set<int>{}) << "button " << c.button;
    EXPECT_EQ(activeFor(-1), std::set<int>{}) << "button " << c.button;
    bb_Zandrolux_iCadeControls = 1;
    EXPECT_EQ(activeFor(2), c.icade) << "button " << c.button << " iCade";
    headless::SetKey(code, false);
  }
}

TEST_F(ControlsTest, VirtualButtonsDriveTheirActions) {
  struct VirtualCase {
    int index;
    std::set<int> plain, icade;
  };
  const std::vector<VirtualCase> cases = {
      {0, {0}, {0}},       {3, {3}, {3}},       {5, {5}, {5}},           {8, {8}, {8}},
      {10, {10}, {10}},    {15, {15}, {15}},    {16, {98, 99}, {99}},    {17, {98, 99}, {99}},
      {19, {98, 99}, {99}}, {1, {}, {}},        {18, {}, {}},
  };
  for (const VirtualCase& c : cases) {
    // A value of 2 counts as held. Indices 0 to 15 map to the action of the same number, 16, 17
    // and 19 drive the back actions, and 1 and 18 drive nothing.
    app->m_VirtualKeys[c.index] = 2;
    bb_Zandrolux_iCadeControls = 0;
    EXPECT_EQ(activeFor(1), c.plain) << "virtual " << c.index;
    bb_Zandrolux_iCadeControls = 1;
    EXPECT_EQ(activeFor(1), c.icade) << "virtual " << c.index << " iCade";
    app->m_VirtualKeys[c.index] = 0;
  }
}

TEST_F(ControlsTest, StickCountsOnlyWhenAskedForAndWithoutICade) {
  struct StickCase {
    float x, y;
    int action;
  };
  // A positive y reads as action 0 and a negative y as action 8, because p_StickY flips the sign.
  const StickCase cases[] = {{0, 0.5f, 0}, {-0.5f, 0, 3}, {0.5f, 0, 5}, {0, -0.5f, 8}};
  for (const StickCase& c : cases) {
    headless::SetJoy(0, 1, c.x, c.y);
    EXPECT_EQ(activeFor(1, 1), std::set<int>{c.action});
    EXPECT_EQ(activeFor(1, 0), std::set<int>{});
    EXPECT_EQ(activeFor(0, 1), std::set<int>{}) << "another pad's stick";
    EXPECT_EQ(activeFor(-1, 1), std::set<int>{});
    bb_Zandrolux_iCadeControls = 1;
    EXPECT_EQ(activeFor(1, 1), std::set<int>{});
    bb_Zandrolux_iCadeControls = 0;
  }
  headless::SetJoy(0, 1, 0.4f, 0.4f);  // exactly on the threshold is not enough
  EXPECT_EQ(activeFor(1, 1), std::set<int>{});
  headless::SetJoy(1, 1, 0.9f, 0.9f);  // the second stick never counts
  EXPECT_EQ(activeFor(1, 1), std::set<int>{});
}

TEST_F(ControlsTest, KeyboardCountsForEveryPlayerAndOddInputsAreNeverActive) {
  headless::SetKey(32, true);
  // With the keyboard's space held, p_PlayKeyAll reports 4. With only a pad 0 button held, it
  // reports 1.
  EXPECT_EQ(app->p_PlayKeyAll(10, 1), 4);
  EXPECT_EQ(app->p_PlayKey(10, 0, 2), 1);  // no second pad needed
  EXPECT_EQ(app->p_PlayKey(10, 0, -2), 0);
  EXPECT_EQ(app->p_PlayKey(10, 0, 7), 1);  // beyond the pads: the keyboard still counts
  headless::SetKey(256 + 3, true);
  EXPECT_EQ(app->p_PlayKeyAll(13, 0), 1);  // pad 0 only
  // None of these codes is an action, so they are never active.
  for (int action : {-1, 1, 9, 16, 19, 97, 100}) EXPECT_EQ(app->p_PlayKey(action, 1, 0), 0) << action;
  // A mode other than 0 or 1 turns off even the space key.
  bb_Zandrolux_iCadeControls = 2;
  EXPECT_EQ(app->p_PlayKey(10, 0, 0), 0);
}

TEST_F(ControlsTest, StickReadingsTurnStickZeroSoDownIsPositive) {
  // SetJoy takes the stick, then the pad, then x and y. p_StickX and p_StickY take the stick, then
  // the pad.
  headless::SetJoy(0, 2, 0.25f, 0.75f);
  headless::SetJoy(1, 2, -0.5f, 0.5f);
  EXPECT_FLOAT_EQ(app->p_StickX(0, 2), 0.25f);
  EXPECT_FLOAT_EQ(app->p_StickY(0, 2), -0.75f);
  EXPECT_FLOAT_EQ(app->p_StickX(1, 2), -0.5f);
  EXPECT_FLOAT_EQ(app->p_StickY(1, 2), 0.5f);
  EXPECT_EQ(app->p_StickX(0, -1), 0);
  EXPECT_EQ(app->p_StickY(0, -1), 0);
}

TEST_F(ControlsTest, ICadeLettersPressAndReleaseButtonsThroughTheQueue) {
  Boot();
  headless::PushChar('W');  // typed before the cabinet was switched on: dropped
  // Mode 1 also enables the keyboard queue, which is what delivers the iCade letters.
  app->p_iCade(1);
  EXPECT_EQ(bb_Zandrolux_iCadeControls, 1);
  EXPECT_TRUE(headless::KeyboardEnabled());
  Step();
  EXPECT_EQ(app->p_PlayKey(0, 0, 0), 0);

  headless::SetKey('W', true);  // the keyboard's W means nothing now
  Step();
  EXPECT_EQ(app->p_PlayKey(0, 0, 0), 0);
  headless::SetKey('W', false);

  // A lower-case w presses action 0, and the upper-case E releases it.
  headless::PushChar('w');
  Step();
  EXPECT_EQ(app->p_PlayKey(0, 0, 0), 1);
  Step(3);
  EXPECT_EQ(app->p_PlayKey(0, 0, 0), 1) << "held until the release letter";
  headless::PushChar('E');
  Step();
  EXPECT_EQ(app->p_PlayKey(0, 0, 0), 0);

  // The letter H sets virtual key 10 to 2. Virtual key 19 is set to 3 on both sides of the step so
  // that the later check sees the value survive.
  headless::PushChar('H');
  app->m_VirtualKeys[19] = 3;
  Step();
  app->m_VirtualKeys[19] = 3;
  app->p_iCade(7);  // not a mode: nothing changes
  EXPECT_EQ(bb_Zandrolux_iCadeControls, 1);
  EXPECT_EQ(app->m_VirtualKeys[10], 2);
  // Mode 0 turns the queue off and releases the buttons that letters pressed, but not virtual key
  // 19.
  app->p_iCade(0);
  EXPECT_EQ(bb_Zandrolux_iCadeControls, 0);
  EXPECT_FALSE(headless::KeyboardEnabled());
  EXPECT_EQ(app->m_VirtualKeys[10], 0);
  EXPECT_EQ(app->m_VirtualKeys[19], 3) << "the back-key count is not a button";
}

// ---- analogue control ----

TEST_F(ControlsTest, KeysMoveTheControlWithInertia) {
  // While a key is held, the value grows by 0.15 per update.
  headless::SetKey(39, true);
  const float held[] = {0.15f, 0.30f, 0.45f};
  for (float v : held) {
    app->p_AnalogueControl(0);
    EXPECT_NEAR(app->m_AnalogueX, v, 1e-5);
  }
  headless::SetKey(39, false);
  // After release it shrinks by 0.2 per update, 0.45 to 0.25 to 0.05, and then stops at 0 instead
  // of overshooting.
  const float released[] = {0.25f, 0.05f, 0.0f, 0.0f};
  for (float v : released) {
    app->p_AnalogueControl(0);
    EXPECT_NEAR(app->m_AnalogueX, v, 1e-5);
  }
  EXPECT_EQ(app->m_KeyVelX, 0.0f);

  // Full deflection after 7 updates, and at rest within 5 after release.
  headless::SetKey(38, true);
  // Seven steps of 0.15 make 1.05, which is held at -1 for up. Five steps of 0.2 bring it back to
  // rest.
  for (int i = 0; i < 7; i++) app->p_AnalogueControl(0);
  EXPECT_FLOAT_EQ(app->m_AnalogueY, -1);
  EXPECT_FLOAT_EQ(app->m_KeyVelY, -1);
  headless::SetKey(38, false);
  for (int i = 0; i < 5; i++) app->p_AnalogueControl(0);
  EXPECT_EQ(app->m_AnalogueY, 0.0f);
  EXPECT_EQ(app->m_KeyVelY, 0.0f);

  // The opposite key turns the control round at 0.15 per update.
  headless::SetKey(39, true);
  for (int i = 0; i < 3; i++) app->p_AnalogueControl(0);
  headless::SetKey(39, false);
  headless::SetKey(37, true);
  // Three updates to the right give 0.45. One update with the left key takes 0.15 off, giving
  // 0.30.
  app->p_AnalogueControl(0);
  EXPECT_NEAR(app->m_AnalogueX, 0.30f, 1e-5);
  headless::SetKey(37, false);

  // Pad 0's directional pad counts, pad 1's does not.
  app->m_KeyVelX = 0;
  // Button 10 of pad 1 gives nothing. Button 10 of pad 0, which drives action 5 in the pad table,
  // moves the control right.
  headless::SetKey(256 + 32 + 10, true);
  app->p_AnalogueControl(0);
  EXPECT_EQ(app->m_AnalogueX, 0.0f);
  headless::SetKey(256 + 10, true);
  app->p_AnalogueControl(0);
  EXPECT_NEAR(app->m_AnalogueX, 0.15f, 1e-5);
}

TEST_F(ControlsTest, FireComesFromEitherButtonOnAnyPad) {
  app->p_AnalogueControl(0);
  EXPECT_EQ(app->m_Fire, 0);
  headless::SetKey(17, true);
  app->p_AnalogueControl(0);
  EXPECT_EQ(app->m_Fire, 1);
  headless::SetKey(17, false);
  // The code 256 + 96 + 1 is button 1 of pad 3.
  headless::SetKey(256 + 96 + 1, true);  // pad 3, second button
  app->p_AnalogueControl(0);
  EXPECT_EQ(app->m_Fire, 1);
  headless::SetKey(256 + 96 + 1, false);
  app->p_AnalogueControl(0);
  EXPECT_EQ(app->m_Fire, 0);
}

TEST_F(ControlsTest, TouchStickSteersOnOneHalfAndFiresOnTheOther) {
  struct TouchCase {
    int side;  // m_Settings[7]
    int x, y;
    float ax, ay;
    int fire;
  };
  const float h = 480;
  const TouchCase cases[] = {
      {0, 98, static_cast<int>(h - 20), 1, 1, 0},    // 22 right and 52 below the centre
      {0, 78, static_cast<int>(h - 70), 0, 0, 0},    // inside the dead zone
      {0, 54, static_cast<int>(h - 72), -1, 0, 0},   // only one axis outside the dead zone
      {0, 300, 0, 1, -1, 0},                         // far off: clamped
      {0, 500, 100, 0, 0, 1},                        // fire half
      {0, 320, 100, 0, 0, 0},                        // the middle line does neither
      {0, 0, static_cast<int>(h - 20), 0, 0, 0},     // x below 1 is ignored
      {1, 586, static_cast<int>(h - 72), 1, 0, 0},   // swapped: stick on the right
      {1, 100, 100, 0, 0, 1},                        // swapped: fire on the left
  };
  for (const TouchCase& c : cases) {
    clearTouches();
    app->m_Settings[7] = c.side;
    touch(4, c.x, c.y);
    app->p_AnalogueControl(1);
    EXPECT_NEAR(app->m_AnalogueX, c.ax, 1e-5) << c.x << "," << c.y << " side " << c.side;
    EXPECT_NEAR(app->m_AnalogueY, c.ay, 1e-5) << c.x << "," << c.y << " side " << c.side;
    EXPECT_EQ(app->m_Fire, c.fire) << c.x << "," << c.y << " side " << c.side;
  }
  // The last stick centre used is the swapped one. It sits 22 left of the x 586 touch that read as
  // a full right.
  EXPECT_EQ(app->m_StickCX, 564);
  EXPECT_EQ(app->m_StickCY, 408);

  // Steering with one finger and firing with another; the later steering touch wins.
  app->m_Settings[7] = 0;
  clearTouches();
  // Fingers 0 and 2 both land on the stick half. Finger 2 comes later, so it steers, and 54 is 22
  // left of the centre.
  touch(0, 98, 408);
  touch(1, 600, 200);
  touch(2, 54, 408);
  app->p_AnalogueControl(1);
  EXPECT_EQ(app->m_Fire, 1);
  EXPECT_NEAR(app->m_AnalogueX, -1, 1e-5);

  // Without the touch stick, touches do nothing.
  app->p_AnalogueControl(0);
  EXPECT_EQ(app->m_Fire, 0);
  EXPECT_EQ(app->m_AnalogueX, 0.0f);
}

TEST_F(ControlsTest, PadStickOverridesTheTouchStickPastItsDeadZone) {
  // The touch alone would steer fully right. The pad's 0.1 and -0.15 stay inside its dead zone, so
  // the touch still wins.
  touch(0, 98, 408);
  headless::SetJoy(0, 0, 0.1f, -0.15f);
  app->p_AnalogueControl(1);
  EXPECT_NEAR(app->m_AnalogueX, 1, 1e-5);
  headless::SetJoy(0, 0, 0.5f, 0.3f);
  app->p_AnalogueControl(1);
  EXPECT_FLOAT_EQ(app->m_AnalogueX, 0.5f);
  // Once past its dead zone, the pad stick replaces the touch, with y flipped so down is positive.
  EXPECT_FLOAT_EQ(app->m_AnalogueY, -0.3f);
  headless::SetJoy(0, 1, 0.9f, 0.9f);  // only pad 0 steers
  headless::SetJoy(0, 0, 0, 0);
  clearTouches();
  app->p_AnalogueControl(1);
  EXPECT_EQ(app->m_AnalogueX, 0.0f);
}

TEST_F(ControlsTest, DebugMarkerShowsTheDirectionAndKeepsTheDrawColour) {
  bb_Zandrolux_DebugMode = 1;
  // The colour set here must still be in place after the marker is drawn.
  app->p_SetCol(10, 20, 30, 0.25f);
  app->p_AnalogueControl(0);
  EXPECT_EQ(entries(), 0) << "no marker at rest";

  headless::SetJoy(0, 0, 0.5f, 0);
  app->p_AnalogueControl(0);
  ASSERT_EQ(entries(), 2);
  EXPECT_EQ(entry(0, 1), 576);  // ring in the bottom-right corner
  EXPECT_EQ(entry(0, 2), 416);
  EXPECT_EQ(entry(0, 4), 12);
  // A 0.5 deflection puts the second drawing 26 right of the ring's centre.
  EXPECT_EQ(entry(1, 1), 576 + 26);  // knob pushed half way right
  EXPECT_EQ(entry(1, 2), 416);
  EXPECT_EQ(entry(1, 4), 8);
  EXPECT_EQ(entry(1, 7), 0.5f);
  EXPECT_EQ(entry(1, 11), 180);
  EXPECT_EQ(app->m_ColR, 10);
  EXPECT_EQ(app->m_Alpha, 0.25f);
  bb_Zandrolux_DebugMode = 0;
  app->p_AnalogueControl(0);
  // With debug mode off, nothing new is drawn.
  EXPECT_EQ(entries(), 2);
}

// ---- hit boxes ----

TEST_F(ControlsTest, ButtonHitBoxFollowsImageSizeAndScale) {
  clearTouches();
  const int slot = 7;
  // 80 by 40 at a scale of 0.5 is 40 by 20 on screen. Centred on (100, 100) it spans x 80 to 120
  // and y 90 to 110, with the upper ends excluded: 120 and 110 miss. At size 2 the box is 80 wide,
  // so 139 hits and 140 misses.
  app->m_ImgInfo[3 * slot] = 80;  // a double-resolution image: 40 x 20 on screen
  app->m_ImgInfo[3 * slot + 1] = 40;
  app->m_ImgScale = 0.5f;
  struct HitCase {
    int x, y;
    float size;
    int hit;
  };
  const HitCase cases[] = {
      {119, 109, 1, 1}, {81, 91, 1, 1}, {120, 100, 1, 0}, {100, 110, 1, 0},
      {100, 100, 1, 1}, {139, 100, 2, 1}, {140, 100, 2, 0},
  };
  for (const HitCase& c : cases) {
    app->m_SizeX = app->m_SizeY = c.size;
    touch(0, c.x, c.y);
    EXPECT_EQ(app->p_Button(slot, 100, 100, 3), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(app->m_ButtonHit, c.hit);
    EXPECT_EQ(app->p_Button0(slot, 100, 100, 3), c.hit) << c.x << "," << c.y;
  }
  // Each test also draws the button.
  EXPECT_EQ(entries(), 14);
  EXPECT_EQ(entry(0, 0), slot);

  // A second finger counts for p_Button only; p_Button0 leaves m_ButtonHit alone.
  app->m_SizeX = app->m_SizeY = 1;
  clearTouches();
  touch(3, 100, 100);
  EXPECT_EQ(app->p_Button(slot, 100, 100, 0), 1);
  // p_Button0 ignores finger 3, while p_Button takes any finger that is down.
  EXPECT_EQ(app->p_Button0(slot, 100, 100, 0), 0);
  EXPECT_EQ(app->m_ButtonHit, 1);
  app->m_TouchDown[3] = 0;  // lifted
  EXPECT_EQ(app->p_Button(slot, 100, 100, 0), 0);
  EXPECT_EQ(app->m_ButtonHit, 0);
}

TEST_F(ControlsTest, PointerRectanglesAreStrictAndTouchAreasReachFurther) {
  clearTouches();
  struct RectCase {
    int x, y, in, centred, touchArea;
  };
  // Rectangle (100, 100, 20, 20); centred on (100, 100) it spans 90..110.
  const RectCase cases[] = {
      {101, 101, 1, 1, 1}, {100, 110, 0, 0, 1}, {119, 119, 1, 0, 1}, {120, 110, 0, 0, 1},
      {95, 95, 0, 1, 1},   {131, 131, 0, 0, 1}, {93, 100, 0, 1, 0},   {132, 110, 0, 0, 0},
      {91, 109, 0, 1, 0},
  };
  for (const RectCase& c : cases) {
    touch(5, c.x, c.y);
    EXPECT_EQ(app->p_MouseIn(100, 100, 20, 20), c.in) << c.x << "," << c.y;
    EXPECT_EQ(app->p_MouseIn_Centered(100, 100, 20, 20), c.centred) << c.x << "," << c.y;
    EXPECT_EQ(app->p_Touch(100, 100, 20, 20), c.touchArea) << c.x << "," << c.y;
  }
  ASSERT_GE(entries(), 1);
  EXPECT_EQ(entry(0, 0), kUnset) << "p_Touch draws its rectangle";

  // A lifted finger counts for neither call, even though its position is still inside.
  app->m_TouchDown[5] = 0;
  EXPECT_EQ(app->p_MouseIn(100, 100, 20, 20), 0);
  EXPECT_EQ(app->p_Touch(100, 100, 20, 20), 0);
}

}  // namespace
