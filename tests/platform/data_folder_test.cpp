// Finding the data folder: beside the executable in a build tree, under share/ in an install, the
// ZANDROLUX_DATA override, and the line the player sees when none of them holds the data.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The install folder is given relative to the executable's folder; the expected paths below show
// it resolved to root/share/zandrolux/.
constexpr const char* kInstall = "../share/zandrolux";

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name holds the process id and the test's name, so parallel test processes and
    // separate tests never share a folder.
    root_ = fs::temp_directory_path() / ("zx-data-folder-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that had the same process id and test name.
    fs::remove_all(root_);
    // Every test passes root/bin as the executable's folder.
    fs::create_directories(root_ / "bin");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Puts the marker file into root/rel, making it a data folder.
  void MakeData(const std::string& rel) {
    const fs::path marker = root_ / rel / zxdata::kMarkerFile;
    fs::create_directories(marker.parent_path());
    // Only the marker's presence is tested; its contents are never checked here.
    std::ofstream(marker) << "png";
  }
  // Folders come back with a trailing '/', so expected values are built the same way for plain
  // string comparison.
  std::string Dir(const std::string& rel) const { return (root_ / rel).string() + "/"; }

  fs::path root_;
};

TEST_F(DataFolderTest, BuildTreeInstallAndBoth) {
  struct Case {
    const char* name;
    bool buildTree, install;
    const char* expected;  // relative to root; nullptr: not found
  };
  const Case cases[] = {
      {"build tree", true, false, "bin/data"},
      {"install", false, true, "share/zandrolux"},
      {"both: the build tree wins", true, true, "bin/data"},
      {"neither", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one root, so both candidate folders are cleared before each case is set up.
    fs::remove_all(root_ / "bin" / "data");
    fs::remove_all(root_ / "share");
    if (c.buildTree) MakeData("bin/data");
    if (c.install) MakeData("share/zandrolux");
    const zxdata::Search s = zxdata::FindDataFolder(Dir("bin"), nullptr, kInstall);
    // An empty found string means no folder held the marker.
    EXPECT_EQ(s.found, c.expected ? Dir(c.expected) : "");
    // The install folder is named without "..", as the player would type it.
    ASSERT_EQ(s.tried.size(), 2u);
    // Both folders are listed in this order even when the first one is found, so the message can
    // always name them.
    EXPECT_EQ(s.tried[0], Dir("bin/data"));
    EXPECT_EQ(s.tried[1], Dir("share/zandrolux"));
  }
}

TEST_F(DataFolderTest, AnEmptyDataFolderDoesNotCount) {
  // The folder exists but has no marker, so the search moves on to the install folder.
  fs::create_directories(root_ / "bin" / "data" / "fonts");  // left over, but nothing generated
  MakeData("share/zandrolux");
  EXPECT_EQ(zxdata::FindDataFolder(Dir("bin"), nullptr, kInstall).found, Dir("share/zandrolux"));
}

TEST_F(DataFolderTest, TheOverrideIsTheOnlyFolderLookedIn) {
  MakeData("bin/data");
  MakeData("elsewhere");
  const std::string elsewhere = Dir("elsewhere");
  // The override is taken even though bin/data also holds data.
  EXPECT_EQ(zxdata::FindDataFolder(Dir("bin"), elsewhere.c_str(), kInstall).found, elsewhere);

  const std::string empty = (root_ / "empty").string();  // no trailing '/': one is added
  const zxdata::Search s = zxdata::FindDataFolder(Dir("bin"), empty.c_str(), kInstall);
  EXPECT_EQ(s.found, "");
  ASSERT_EQ(s.tried.size(), 1u);
  // With an override, the build tree and install folders are not tried at all.
  EXPECT_EQ(s.tried[0], empty + "/");
}

TEST_F(DataFolderTest, TheMessageNamesEveryFolderLookedIn) {
  const zxdata::Search both = zxdata::FindDataFolder(Dir("bin"), nullptr, kInstall);
  // The second argument says whether the folder was named by ZANDROLUX_DATA, which switches the
  // wording to the single-folder form.
  EXPECT_EQ(zxdata::DescribeMissing(both, false), "cannot find the game's data: looked in " +
                                                      Dir("bin/data") + " and " + Dir("share/zandrolux") +
                                                      ", and neither holds " + zxdata::kMarkerFile);

  const std::string named = Dir("named");
  const zxdata::Search one = zxdata::FindDataFolder(Dir("bin"), named.c_str(), kInstall);
  EXPECT_EQ(zxdata::DescribeMissing(one, true), "cannot find the game's data: looked in " + named +
                                                    " (named by ZANDROLUX_DATA), which does not hold " +
                                                    zxdata::kMarkerFile);
}

// A whole data folder of the smallest files that pass, then each kind of damage alone: the line
// names the file and what is wrong with it.
TEST_F(DataFolderTest, TheCheckCoversEveryFileTheLoaderReadsAtEveryArtLevel) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(17, '\0') +
                          std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  const std::string wav("RIFF\x04\0\0\0WAVE", 12);
  const std::string data = Dir("data");
  // Each start-up file gets the PNG or WAV content by its extension, giving a complete folder that
  // must pass.
  for (const std::string& rel : zxdata::StartUpFiles()) {
    fs::create_directories(fs::path(data + rel).parent_path());
    std::ofstream(data + rel, std::ios::binary) << (rel.ends_with(".png") ? png : wav);
  }
  // The sound damaged below is written separately, and CheckFiles reports it like the start-up
  // files.
  fs::create_directories(data + "sfx/10");
  std::ofstream(data + "sfx/10/021.wav", std::ios::binary) << wav;
  // An empty result means every file passed.
  EXPECT_EQ(zxdata::CheckFiles(data), "");

  const std::string font = data + "fonts/shadow_editundo-hd.png";
  const std::string sheet = data + "sprt_3-hd2.png";
  const std::string sound = data + "sfx/10/021.wav";
  struct Damage {
    std::string path, says;
    void (*spoil)(const std::string&);
  };
  const Damage damages[] = {
      {font, "fonts/shadow_editundo-hd.png is missing", [](const std::string& p) { fs::remove(p); }},
      {sheet, "sprt_3-hd2.png is cut off", [](const std::string& p) { fs::resize_file(p, 30); }},
      {sheet, "sprt_3-hd2.png is not a PNG image",
       [](const std::string& p) { std::ofstream(p) << "GIF89a, a picture but not a PNG one"; }},
      {sound, "sfx/10/021.wav is not a WAV sound",
       [](const std::string& p) { std::ofstream(p) << "garbage, not a sound"; }},
      {sound, "sfx/10/021.wav is cut off",
       [](const std::string& p) { std::ofstream(p) << std::string("RIFF\x40\0\0\0WAVEfmt ", 16); }},
      {font, "fonts/shadow_editundo-hd.png is not a plain file",
       [](const std::string& p) {
         fs::remove(p);
         // A pipe at the path must be reported, not opened: opening a FIFO for reading blocks
         // until a writer appears.
         mkfifo(p.c_str(), 0600);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.says);
    // A copy is kept so each damage is applied alone to an otherwise whole folder, and the
    // reported fault can only come from it.
    const std::string kept = d.path + ".kept";
    fs::copy_file(d.path, kept);
    d.spoil(d.path);
    // The message names the folder, then the one damaged file relative to it.
    EXPECT_EQ(zxdata::CheckFiles(data), "the game's data in " + data + " is damaged: " + d.says);
    // Whatever the spoil left at the path (a file or a pipe) is removed before the copy is put
    // back.
    fs::remove(d.path);
    fs::rename(kept, d.path);
  }
  // Restoring after each case left the folder whole again.
  EXPECT_EQ(zxdata::CheckFiles(data), "");
}

}  // namespace
