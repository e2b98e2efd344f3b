// Every screen shape shows the whole menu, pause screen, options box and credits box: at each
// window shape (4:3, 16:10, 16:9, 21:9 and 32:9 monitors, portrait windows), for every game's
// titles and description, the elements are read back from the draw list and must lie on the
// screen and apart from each other.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "fake_world.h"
#include "frontend/menu_layout.h"

namespace {

struct Shape {
  const char* name;
  int w, h;
};

const Shape kShapes[] = {
    {"640x480", 640, 480},     {"1280x960", 1280, 960},    {"16:10", 1680, 1050}, {"16:9", 1920, 1080},
    {"21:9", 2560, 1080},      {"32:9", 3840, 1080},       {"5:4", 1280, 1024},   {"9:16", 1080, 1920},
    {"9:32", 1080, 3840},      {"1680x720", 1680, 720},
};

struct Element {
  std::string name;
  float x0, y0, x1, y1;
};

std::ostream& operator<<(std::ostream& os, const Element& e) {
  return os << '"' << e.name << "\" (" << e.x0 << ", " << e.y0 << ") - (" << e.x1 << ", " << e.y1 << ")";
}

constexpr float kGearInk = 62.0f / 64.0f;

bool Overlap(const Element& a, const Element& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool OnScreen(const Element& e) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  return e.x0 >= 0 && e.y0 >= 0 && e.x1 <= W && e.y1 <= H;
}

}  // namespace

class Layout : public AppTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    headless::SetDate(2016, 7, 14);  // every door open
    headless::SetDeviceSize(GetParam().w, GetParam().h);
    headless::SetDesktopSize(GetParam().w, GetParam().h);
    Boot();
  }

  // The text blocks drawn this update: one per run of glyphs of the same colour and size, boxed by
  // the font's ink (a glyph reaches 7 units left of its pen, 5 above and below, at size 1).
  std::vector<Element> TextBlocks() const {
    std::vector<Element> blocks;
    bool open = false;
    float colour[4] = {}, size = 0;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != app->m_FontSlot || entry(k, 7) <= 0.01f) {
        open = false;
        continue;
      }
      const float s = entry(k, 4), x = entry(k, 1), y = entry(k, 2);
      const float c[4] = {entry(k, 10), entry(k, 11), entry(k, 12), entry(k, 7)};
      if (!open || s != size || !std::equal(c, c + 4, colour)) {
        blocks.push_back({"", x - 7 * s, y - 5 * s, x - s, y + 5 * s});
        std::copy(c, c + 4, colour);
        size = s;
        open = true;
      }
      Element& b = blocks.back();
      const float frame = entry(k, 6);
      if (frame >= 0 && frame < 95) b.name += static_cast<char>(frame + 32);
      b.x0 = std::min(b.x0, x - 7 * s);
      b.x1 = std::max(b.x1, x - s);
      b.y0 = std::min(b.y0, y - 5 * s);
      b.y1 = std::max(b.y1, y + 5 * s);
    }
    return blocks;
  }

  // The box of image entry k at its size (frames in virtual units), or of the part `ink` of the
  // frame that its picture fills (the gear fills 62 of its 64 pixels).
  Element ImageBox(int k, const std::string& name, float ink = 1) const {
    const int slot = static_cast<int>(entry(k, 0));
    const float w = ink * app->m_ImgScale * static_cast<float>(app->m_ImgInfo[3 * slot]) * std::fabs(entry(k, 4));
    const float h = ink * app->m_ImgScale * static_cast<float>(app->m_ImgInfo[3 * slot + 1]) * std::fabs(entry(k, 5));
    return {name, entry(k, 1) - w / 2, entry(k, 2) - h / 2, entry(k, 1) + w / 2, entry(k, 2) + h / 2};
  }

  static void ExpectApart(const std::vector<Element>& elements, const std::string& where) {
    for (size_t i = 0; i < elements.size(); i++) {
      EXPECT_TRUE(OnScreen(elements[i])) << where << ": " << elements[i] << " leaves the "
                                         << bb_Zandrolux_jscrw << " x " << bb_Zandrolux_jscrh << " screen";
      for (size_t j = i + 1; j < elements.size(); j++) {
        EXPECT_FALSE(Overlap(elements[i], elements[j])) << where << ": " << elements[i] << " overlaps " << elements[j];
      }
    }
  }

  void SettleMenuOn(int game) {
    app->m_MenuGame = game;
    app->m_IdleUpdates = 0;  // no attract mode
    Step(90);  // the columns have eased into place and the panel has slid in
  }

  // The menu's elements: text blocks, the credits badge, the raised icon over the highlighted
  // column, the tops of the columns, the demo button. The panel's texts must lie on the panel,
  // everything else beside it.
  std::vector<Element> MenuElements() const {
    const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
    const float panelX = W - menu_layout::kPanelW;
    std::vector<Element> found;
    for (Element e : TextBlocks()) {
      const bool onPanel = e.x0 >= panelX;
      EXPECT_TRUE(onPanel || e.x1 <= panelX) << e << " straddles the score panel's edge at " << panelX;
      found.push_back(e);
    }
    // The raised icon stands on its own column; the other columns' tops must keep clear of it.
    float raisedX = -1;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) == 70 && entry(k, 4) == 2) raisedX = entry(k, 1);
    }
    float stripTop = H, stripLeft = W, stripRight = 0;
    for (int k = 0; k < entries(); k++) {
      const float code = entry(k, 0);
      if (code == 93) found.push_back(ImageBox(k, "credits badge"));
      if (code == 70 && entry(k, 4) == 2) found.push_back(ImageBox(k, "raised icon"));
      const bool raisedColumn = entry(k, 1) < raisedX && entry(k, 1) + entry(k, 4) > raisedX;
      if (code == kDrawRect && entry(k, 5) == 180 && !raisedColumn) {  // a calendar column
        stripTop = std::min(stripTop, entry(k, 2));
        stripLeft = std::min(stripLeft, entry(k, 1));
        stripRight = std::max(stripRight, entry(k, 1) + entry(k, 4));
      }
    }
    found.push_back({"calendar strip", stripLeft, stripTop, stripRight, H});
    const menu_layout::Box demo = menu_layout::DemoButton(*app);
    found.push_back({"demo button", demo.x, demo.y, demo.x + demo.w, demo.y + demo.h});
    // The demo button's label lies on the button.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const Element& e) {
                                 return e.name.rfind("Demo", 0) == 0 && e.y0 >= demo.y - 2 &&
                                        e.y1 <= demo.y + demo.h + 2;
                               }),
                found.end());
    return found;
  }
};

TEST_P(Layout, EveryGamesMenuIsWholeAndApart) {
  for (int game = 1; game <= 26; game++) {
    SettleMenuOn(game);
    const std::vector<Element> elements = MenuElements();
    ExpectApart(elements, "game " + std::to_string(game));
    // Both lists show their full ten rows, and the raised icon is drawn.
    int lists = 0;
    for (const Element& e : elements) {
      if (e.name.rfind("Top10", 0) == 0 || e.name.rfind("Last10", 0) == 0) lists++;
    }
    EXPECT_EQ(lists, 2) << "game " << game;
    EXPECT_TRUE(std::any_of(elements.begin(), elements.end(), [](const Element& e) { return e.name == "raised icon"; }));
    if (HasFailure()) return;  // one game's report is enough
  }
}

TEST_P(Layout, TheBigFaintIconStaysWholeOnTheScreen) {
  SettleMenuOn(5);
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) == 70 && entry(k, 4) == 8) {
      const Element big = ImageBox(k, "big icon");
      EXPECT_TRUE(OnScreen(big)) << big;
      return;
    }
  }
  ADD_FAILURE() << "no big icon drawn";
}

TEST_P(Layout, PauseScreenButtonsAndTitleAreWholeAndApart) {
  StartGame(1);
  headless::TapKey(27);
  Step(40);  // the panel has slid in
  ASSERT_EQ(app->m_Paused, 1);
  std::vector<Element> found;
  for (const Element& e : TextBlocks()) {
    if (e.name == "PAUSED" || e.name.find(':') != std::string::npos) found.push_back(e);
  }
  for (int k = 0; k < entries(); k++) {
    const float code = entry(k, 0), frame = entry(k, 6);
    if (code == 97 && frame == 3) found.push_back(ImageBox(k, "resume"));
    if (code == 97 && frame == 1) found.push_back(ImageBox(k, "quit"));
    if (code == 95 && frame == 8) found.push_back(ImageBox(k, "options gear", kGearInk));
  }
  ASSERT_EQ(found.size(), 5u);
  ExpectApart(found, "pause screen");
}

TEST_P(Layout, OptionsBoxRowsAndBackGearAreWholeAndApart) {
  StartGame(1);
  headless::TapKey(27);
  Step(40);
  app->m_OptionsOpen = 1;
  Step(40);  // slid in
  std::vector<Element> found;
  for (const Element& e : TextBlocks()) {
    if (e.name.rfind("<[BACK]", 0) == 0) found.push_back(e);
  }
  int rows = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) == 95 && entry(k, 6) == 8 && entry(k, 4) >= 1.5f) found.push_back(ImageBox(k, "back gear", kGearInk));
    if (entry(k, 0) == kDrawRect && entry(k, 1) == 84 && entry(k, 5) == 24) {  // a row's bar
      found.push_back({"row " + std::to_string(++rows), entry(k, 1), entry(k, 2), entry(k, 1) + entry(k, 4),
                       entry(k, 2) + entry(k, 5)});
    }
  }
  std::ostringstream all;
  for (const Element& e : found) all << e << "; ";
  ASSERT_EQ(found.size(), 5u) << all.str();  // back text, back gear, three rows
  ExpectApart(found, "options box");
}

TEST_P(Layout, CreditsBoxCornerBadgesAndLogoAreOnTheScreen) {
  SettleMenuOn(1);
  app->m_CreditsOpen = 1;
  Step(40);  // flown together
  int ovals = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) == kDrawOval) {
      const Element badge{"corner badge", entry(k, 1) - entry(k, 4), entry(k, 2) - entry(k, 5),
                          entry(k, 1) + entry(k, 4), entry(k, 2) + entry(k, 5)};
      EXPECT_TRUE(OnScreen(badge)) << badge;
      ovals++;
    }
    if (entry(k, 0) == 91) EXPECT_TRUE(OnScreen(ImageBox(k, "logo"))) << ImageBox(k, "logo");
  }
  EXPECT_EQ(ovals, 8);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::ValuesIn(kShapes), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

// ---------------------------------------------------------------------------------------------
// The world board's parts, while a server is set
// ---------------------------------------------------------------------------------------------

class WorldLayout : public Layout {
 protected:
  std::string folder;
  std::shared_ptr<fakeworld::Script> server;
  void SetUp() override {
    Layout::SetUp();
    folder = testfiles::MakeTempFolder("zx-world-layout");
    ASSERT_FALSE(folder.empty());
    server = fakeworld::Attach(*app, folder, fakeworld::Settings(false, true, "Me"));
  }
  void TearDown() override {
    Layout::TearDown();
    testfiles::RemoveTree(folder);
  }
  // Updates with the client pumped on the wall clock, gaining the 16 ms of every update.
  long long ticks = 0;
  void Pumped(int n) {
    for (int i = 0; i < n; i++) {
      Step();
      ticks++;
      app->m_Online->Pump(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count() +
                          16 * ticks);
    }
  }
  std::string AllGlyphs() const {
    std::string out;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) == app->m_FontSlot) out += static_cast<char>(static_cast<int>(entry(k, 6)) + 32);
    }
    return out;
  }
  static bool Within(const Element& e, const menu_layout::Box& b) {
    return e.x0 >= b.x - 2 && e.x1 <= b.x + b.w + 2 && e.y0 >= b.y - 2 && e.y1 <= b.y + b.h + 2;
  }
};

// The widest board: ten names of twelve letters with long scores, the player's own line, and the
// longest note (out of reach, its age, sharing off); the buttons at the foot stay clear of it.
TEST_P(WorldLayout, TheWorldViewIsWholeAndApart) {
  std::vector<std::pair<std::string, long long>> rows;
  for (int r = 0; r < 10; r++) rows.emplace_back("WWWWWWWWWWWW", 99999 - r);
  server->Reply("GET /api/boards/E", 200, fakeworld::BoardJson("E", rows, 123456, 99));
  app->m_ScoreView = 1;
  app->m_MenuGame = 5;
  app->m_IdleUpdates = 0;
  Pumped(90);
  server->up = false;
  // The next fetch, ten seconds on, finds the server gone.
  for (int i = 0; i < 20 * 60 && AllGlyphs().find("Serveroutofreach") == std::string::npos; i++) Pumped(1);
  ASSERT_NE(AllGlyphs().find("WWWWWWWWWWWW99999"), std::string::npos) << AllGlyphs();
  ASSERT_NE(AllGlyphs().find("Serveroutofreach"), std::string::npos);
  ASSERT_NE(AllGlyphs().find("Yoursharingisoff"), std::string::npos);
  ASSERT_NE(AllGlyphs().find("You123456th"), std::string::npos);

  std::vector<Element> found = MenuElements();
  const menu_layout::Box buttons[] = {menu_layout::ViewSwitch(*app), menu_layout::WorldOptions(*app)};
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const Element& e) { return Within(e, buttons[0]) || Within(e, buttons[1]); }),
              found.end());
  for (const menu_layout::Box& b : buttons) found.push_back({"button", b.x, b.y, b.x + b.w, b.y + b.h});
  ExpectApart(found, "world view");
}

// With a server set, the player's own tables share the foot of the panel with the switch.
TEST_P(WorldLayout, TheLocalViewWithItsSwitchIsWholeAndApart) {
  for (int r = 0; r < 10; r++) {
    app->m_Records[(9 - 1) * 10 + r] = 9999999 - r;
    app->m_Records[260 + (9 - 1) * 10 + r] = 9999999 - r;
  }
  SettleMenuOn(9);
  std::vector<Element> found = MenuElements();
  const menu_layout::Box b = menu_layout::ViewSwitch(*app);
  found.erase(std::remove_if(found.begin(), found.end(), [&](const Element& e) { return Within(e, b); }), found.end());
  found.push_back({"switch", b.x, b.y, b.x + b.w, b.y + b.h});
  ExpectApart(found, "local view");
  EXPECT_NE(AllGlyphs().find("World"), std::string::npos);
}

TEST_P(WorldLayout, TheNameBoxIsWholeAndApart) {
  SettleMenuOn(3);
  app->p_AskOpenBox(1);
  Step();
  const menu_layout::Ask a = menu_layout::AskLayout();
  const menu_layout::Box box{a.x, a.y, a.w, a.h};
  EXPECT_TRUE(OnScreen({"name box", a.x, a.y, a.x + a.w, a.y + a.h}));
  std::vector<Element> found;
  for (const Element& e : TextBlocks()) {
    if (!Within(e, box)) continue;
    bool onButton = false;
    for (const menu_layout::Box& b : a.buttons) onButton = onButton || Within(e, b);
    if (!onButton) found.push_back(e);
  }
  for (const menu_layout::Box& b : a.buttons) found.push_back({"button", b.x, b.y, b.x + b.w, b.y + b.h});
  EXPECT_GE(found.size(), 8u);  // title, two lines, the field, the letters, the help, three buttons
  ExpectApart(found, "name box");
}

INSTANTIATE_TEST_SUITE_P(Shapes, WorldLayout, ::testing::ValuesIn(kShapes), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});
