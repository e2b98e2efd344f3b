// The staged loader: resolution level by window size, what each step loads and where, the
// loading screen, the restart after a window change, the once-per-run jingle and missing files.
// The tests check the paths asked for rather than which art exists in the data folder.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A PNG that is only a header of the given size: enough for the headless backend to take it.
void writePngHeader(const std::filesystem::path& file, uint32_t w, uint32_t h) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  out.write(reinterpret_cast<const char*>(sig), sizeof sig);
  for (uint32_t v : {w, h}) {
    const char be[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.write(be, 4);
  }
  const char rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};  // 8-bit RGBA, then a CRC nobody checks
  out.write(rest, sizeof rest);
}

// A folder of made-up art inside the data folder, gone again after the test.
struct TempArt {
  std::string name = "zx_loader_test_" + std::to_string(getpid());
  std::filesystem::path root = std::filesystem::path(DataPath()) / name;
  ~TempArt() { std::filesystem::remove_all(root); }
};

}  // namespace

class Loader : public AppTest {
 protected:
  // Runs one update and returns the paths it asked for.
  std::vector<std::string> loadsOfOneStep() {
    const size_t before = headless::LoadLog().size();
    Step();
    return {headless::LoadLog().begin() + static_cast<long>(before), headless::LoadLog().end()};
  }
};

struct LevelCase {
  int w, h, level;
  const char* suffix;
};

class LoaderLevel : public Loader, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LoaderLevel, WindowSizePicksTheFiles) {
  const LevelCase& c = GetParam();
  headless::SetDeviceSize(c.w, c.h);
  app->p_OnCreate();
  EXPECT_EQ(app->m_ResLevel, c.level);
  EXPECT_FLOAT_EQ(app->m_ImgScale, 1.0f / c.level);
  EXPECT_EQ(app->m_Reload, 1);
  // Start-up brings in just the maker's logo and the font, for the loading screen.
  const std::string sfx = c.suffix;
  EXPECT_EQ(headless::LoadLog(), (std::vector<std::string>{"common/QeltLogo" + sfx + ".png",
                                                           "fonts/shadow_editundo" + sfx + ".png"}));
  EXPECT_EQ(app->m_ImgInfo[3 * 93], 256 * c.level);
  EXPECT_EQ(app->m_ImgInfo[3 * 93 + 2], 1);
  EXPECT_EQ(app->m_FontSlot, 90);
  // The font keeps its advance and line height in virtual units at every level.
  EXPECT_EQ(app->m_ImgInfo[3 * 90], 7);
  EXPECT_EQ(app->m_ImgInfo[3 * 90 + 1], 10);
  EXPECT_EQ(app->m_ImgInfo[3 * 90 + 2], 128);
}

INSTANTIATE_TEST_SUITE_P(Windows, LoaderLevel,
                         ::testing::Values(LevelCase{620, 460, 1, ""}, LevelCase{630, 630, 1, ""},
                                           LevelCase{640, 480, 2, "-hd"}, LevelCase{480, 631, 2, "-hd"},
                                           LevelCase{1230, 1230, 2, "-hd"}, LevelCase{1280, 720, 4, "-hd2"},
                                           LevelCase{720, 1240, 4, "-hd2"}));

TEST_F(Loader, EachStepLoadsItsShareThenLoadingEnds) {
  app->p_OnCreate();
  headless::Render(*app);
  headless::LoadLog().clear();
  const std::vector<std::vector<std::string>> steps = {
      {"common/icons-hd.png", "sfx/096.wav"},
      {"common/Buttons-hd.png"},
      {"common/dpad-hd.png"},
      {"common/QeltLogo-hd.png"},
      {"common/Testcard_Circle-hd.png"},
      {"fonts/shadow_editundo-hd.png"},
      {"sfx/001.wav"},
      {"sfx/095.wav"},
      {"sfx/098.wav"},
      {"sfx/099.wav"},
      {"menu-hd.png"},
      {"logo-hd.png"},
      {"parts-hd.png"},
      {"BadgesA-hd.png", "heart-hd.png"},
      {"games-hd.png", "bars-hd.png"},
      {"sprt_0-hd.png"},
      {"sprt_1-hd.png"},
      {"sprt_2-hd.png"},
      {"sprt_3-hd.png"},
      {"sprt_4-hd.png"},
      {"sprt_5-hd.png", "pop-hd.png"},
  };
  int n = 0;
  for (const auto& want : steps) {
    SCOPED_TRACE(++n);
    EXPECT_EQ(loadsOfOneStep(), want);
    EXPECT_EQ(app->m_Reload, n + 1);
  }
  for (int sound = 2; sound <= 18; sound++) {
    SCOPED_TRACE(sound);
    char path[32];
    std::snprintf(path, sizeof path, "sfx/%03d.wav", sound);
    EXPECT_EQ(loadsOfOneStep(), std::vector<std::string>{path});
  }
  EXPECT_EQ(app->m_Reload, 39);
  EXPECT_TRUE(loadsOfOneStep().empty());  // the 39th update only finishes
  EXPECT_EQ(app->m_Reload, 0);
  EXPECT_EQ(app->m_Mode, 1);

  // Frame sizes of every slot, in the pixels of the "-hd" files (twice the virtual size).
  struct Info {
    int slot, w, h, frames;
  } infos[] = {{97, 64, 64, 16},   {95, 128, 128, 16}, {94, 64, 64, 16},  {93, 512, 512, 1},
               {91, 512, 512, 1},  {99, 512, 512, 4},  {98, 512, 256, 1}, {96, 16, 16, 256},
               {80, 128, 128, 64}, {50, 64, 64, 1},    {70, 64, 64, 64},  {71, 256, 64, 16},
               {0, 80, 80, 64},    {5, 80, 80, 64},    {11, 16, 16, 16},  {90, 7, 10, 128}};
  for (const Info& i : infos) {
    SCOPED_TRACE(i.slot);
    EXPECT_EQ(app->m_ImgInfo[3 * i.slot], i.w);
    EXPECT_EQ(app->m_ImgInfo[3 * i.slot + 1], i.h);
    EXPECT_EQ(app->m_ImgInfo[3 * i.slot + 2], i.frames);
  }
}

TEST_F(Loader, ScreensWaitWhileLoading) {
  app->p_OnCreate();
  headless::Render(*app);
  Step(5);
  // Only the loading screen is in the list: its clear colour and its 25 shapes.
  EXPECT_EQ(app->m_ClsR, 40);
  EXPECT_EQ(app->m_ClsB, 80);
  EXPECT_EQ(entries(), 25);
}

TEST_F(Loader, LoadingScreenFitsTheShorterSide) {
  struct Case {
    int w, h;
    float jw, jh, k;  // visible extent and its shorter side
  } cases[] = {{640, 480, 640, 480, 480}, {1280, 720, 640, 360, 360}, {2560, 1080, 640, 360, 360},
               {480, 800, 640, 480, 480}};  // a portrait window shows the 4:3 picture
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    headless::SetDeviceSize(c.w, c.h);
    headless::Render(*app);
    app->m_Reload = 1;
    app->m_SpinAngle = 0;
    app->p_Loader();
    ASSERT_EQ(entries(), 25);
    const float k = c.k;
    // Light ring: eleven dots fading in toward the head, on a circle of a quarter of the side.
    EXPECT_EQ(entry(0, 0), -3716);
    EXPECT_EQ(entry(0, 7), 0);
    EXPECT_FLOAT_EQ(entry(10, 7), 1);
    // Dot j = 0 sits at 16 + 180 degrees: straight below the centre, turned 16 degrees on.
    EXPECT_NEAR(entry(0, 1), c.jw / 2 - std::sin(16 * kPi / 180) * k / 4, 1e-3);
    EXPECT_NEAR(entry(0, 2), c.jh / 2 + std::cos(16 * kPi / 180) * k / 4, 1e-3);
    EXPECT_EQ(entry(0, 4), 8);
    // The yellow disc, the orange band, then the logo in plain white over them.
    EXPECT_NEAR(entry(11, 4), 0.3f * k, 1e-3);
    EXPECT_EQ(entry(11, 12), 0);
    EXPECT_EQ(entry(12, 0), -3717);
    EXPECT_NEAR(entry(12, 2), 0.4f * c.jh, 1e-3);
    EXPECT_NEAR(entry(12, 4), c.jw, 1e-3);
    EXPECT_NEAR(entry(12, 5), 0.2f * c.jh, 1e-3);
    EXPECT_EQ(entry(13, 0), 93);
    EXPECT_NEAR(entry(13, 1), c.jw / 2, 1e-3);
    EXPECT_NEAR(entry(13, 2), 0.48f * c.jh, 1e-3);
    EXPECT_EQ(entry(13, 7), 1);
    EXPECT_EQ(entry(13, 12), 255);
    // Dark ring on the opposite side, in front of the logo.
    EXPECT_EQ(entry(24, 10), 50);
    EXPECT_NEAR(entry(24, 1), c.jw / 2 + std::sin((16 + 160) * kPi / 180) * k / 4, 1e-3);
  }
}

TEST_F(Loader, WindowChangeRestartsAtTheNewLevelWithoutTheJingle) {
  app->p_OnCreate();
  headless::Render(*app);
  Step(3);
  // Whatever the data folder holds, give the jingle slot a sound so that playing it shows.
  app->m_Sounds[96] = 77;
  headless::SoundTrace().clear();
  Step();  // step 4: the logo, and the jingle
  int plays = 0;
  for (const auto& c : headless::SoundTrace()) plays += c.op == "play" && c.a[0] == 77;
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(app->m_JinglePlayed, 1);
  Step(10);
  EXPECT_EQ(app->m_Reload, 15);

  // A resize in the middle starts over at step 1 with the larger files.
  headless::SetDeviceSize(1280, 720);
  headless::Render(*app);
  EXPECT_EQ(app->m_Reload, 1);
  EXPECT_EQ(loadsOfOneStep(), (std::vector<std::string>{"common/icons-hd2.png", "sfx/096.wav"}));
  EXPECT_EQ(app->m_ResLevel, 4);
  app->m_Sounds[96] = 77;
  headless::SoundTrace().clear();
  for (int i = 0; i < 60 && app->m_Reload != 0; i++) Step();
  EXPECT_EQ(app->m_Reload, 0);
  for (const auto& c : headless::SoundTrace()) EXPECT_NE(c.op, "play");
  EXPECT_EQ(app->m_ImgInfo[3 * 0], 160);
}

TEST_F(Loader, MinimisingWhileLoadingKeepsTheLevel) {
  app->p_OnCreate();
  headless::Render(*app);
  Step(10);
  // Minimised, the window has no size; the art must not drop to the small files, because
  // coming back at the same size does not start a reload.
  headless::SetDeviceSize(0, 0);
  headless::Render(*app);
  EXPECT_EQ(loadsOfOneStep(), std::vector<std::string>{"menu-hd.png"});
  EXPECT_EQ(app->m_ResLevel, 2);
  EXPECT_FLOAT_EQ(app->m_ImgScale, 0.5f);
  headless::SetDeviceSize(640, 480);
  headless::Render(*app);
  EXPECT_EQ(app->m_Reload, 12);  // not restarted
  EXPECT_EQ(loadsOfOneStep(), std::vector<std::string>{"logo-hd.png"});
}

TEST_F(Loader, MissingFileEmptiesTheSlotAndLoadingGoesOn) {
  const TempArt art;
  const std::string& dir = art.name;
  writePngHeader(art.root / "sheet-hd.png", 640, 640);  // 8 x 8 frames of 80 pixels
  app->p_OnCreate();

  app->p_LoadImg(5, dir + "/sheet", 40, 40, 64, 1);
  const ImageHandle first = app->m_Images[5];
  ASSERT_NE(first, 0);
  EXPECT_EQ(ImageWidth(first), 80);

  // Reloading the slot frees the old image before the new one is read.
  app->p_LoadImg(5, dir + "/sheet", 40, 40, 64, 1);
  EXPECT_EQ(ImageWidth(first), 0);
  EXPECT_NE(app->m_Images[5], 0);

  // A file that is not there leaves the slot empty; its frame size is still recorded.
  const ImageHandle second = app->m_Images[5];
  app->p_LoadImg(5, dir + "/no_such_sheet", 40, 40, 64, 1);
  EXPECT_EQ(app->m_Images[5], 0);
  EXPECT_EQ(ImageWidth(second), 0);
  EXPECT_EQ(app->m_ImgInfo[15], 80);

  // A file too small for its frames counts as missing.
  writePngHeader(art.root / "small-hd.png", 80, 80);
  app->p_LoadImg(5, dir + "/small", 40, 40, 64, 1);
  EXPECT_EQ(app->m_Images[5], 0);

  // The font the same way.
  app->p_LoadFont(90, dir + "/no_such_font", 7, 10);
  EXPECT_EQ(app->m_Images[90], 0);
  EXPECT_EQ(app->m_FontSlot, 90);
}
