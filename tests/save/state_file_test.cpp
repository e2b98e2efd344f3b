// The state file on disk: where it lives, that it reads back what was written, that a save
// interrupted at any moment (the process killed mid-write) leaves one complete saved string, and
// that a file the game cannot read is never replaced by a fresh one.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/state_file.h"
#include "temp_folder.h"

namespace {

class StateFileTest : public testfiles::TempFolderTest {
 protected:
  StateFileTest() : TempFolderTest("zx-state") {}

  void SetUp() override {
    TempFolderTest::SetUp();
    saveEnv("XDG_DATA_HOME");
    saveEnv("HOME");
  }
  void TearDown() override {
    restoreEnv();
    TempFolderTest::TearDown();
  }

  std::vector<std::string> listing(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }

 protected:
  std::vector<std::pair<std::string, std::string>> saved_;
  std::vector<std::string> unset_;

  void saveEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v != nullptr) {
      saved_.emplace_back(name, v);
    } else {
      unset_.emplace_back(name);
    }
  }
  void restoreEnv() {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : unset_) unsetenv(name.c_str());
  }
  static bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
  }
};

bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void writeFile(const std::string& path, const std::string& s) {
  std::ofstream(path, std::ios::binary) << s;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(StateFileTest, PathFollowsXdgDataHomeOrHomeAndCreatesTheFolder) {
  setenv("XDG_DATA_HOME", (dir + "/xdg/data/").c_str(), 1);
  EXPECT_EQ(StateFilePath(), dir + "/xdg/data/zandrolux/state");
  EXPECT_TRUE(isFolder(dir + "/xdg/data/zandrolux"));

  setenv("HOME", (dir + "/home").c_str(), 1);
  for (const char* ignored : {"", "relative/path"}) {
    setenv("XDG_DATA_HOME", ignored, 1);
    EXPECT_EQ(StateFilePath(), dir + "/home/.local/share/zandrolux/state") << '"' << ignored << '"';
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(StateFilePath(), dir + "/home/.local/share/zandrolux/state");
  EXPECT_TRUE(isFolder(dir + "/home/.local/share/zandrolux"));
}

TEST_F(StateFileTest, WritesReplaceTheFileAndLeaveNothingElseBehind) {
  const std::string path = dir + "/state";
  EXPECT_EQ(ReadStateFile(path), "");
  ASSERT_TRUE(WriteStateFile(path, "1|2|3|"));
  EXPECT_EQ(ReadStateFile(path), "1|2|3|");
  const std::string big(200000, '7');
  ASSERT_TRUE(WriteStateFile(path, big));
  EXPECT_EQ(ReadStateFile(path), big);
  ASSERT_TRUE(WriteStateFile(path, "4|"));
  EXPECT_EQ(ReadStateFile(path), "4|");
  EXPECT_EQ(listing(dir), std::vector<std::string>{"state"});

  // A folder that does not exist, or a path that is a folder, fails and changes nothing.
  EXPECT_FALSE(WriteStateFile(dir + "/missing/state", "x|"));
  EXPECT_FALSE(WriteStateFile(dir, "x|"));
  EXPECT_FALSE(WriteStateFile("", "x|"));
  EXPECT_EQ(ReadStateFile(path), "4|");
  EXPECT_EQ(ReadStateFile(dir), "");
  EXPECT_EQ(listing(dir), std::vector<std::string>{"state"});
}

TEST_F(StateFileTest, StartUpReadsTheSaveAndTellsNoFileFromAnUnreadableOne) {
  const std::string path = dir + "/state";
  std::string out = "junk";
  EXPECT_EQ(ReadStateFile(path, out), StateFileRead::kMissing);
  EXPECT_EQ(out, "");
  StateFileStart start = StartStateFile(path, "20261216-120000");
  EXPECT_EQ(start.state, "");
  EXPECT_TRUE(start.savesAllowed);
  EXPECT_EQ(start.message, "");

  writeFile(path, "1|2|3|");
  EXPECT_EQ(ReadStateFile(path, out), StateFileRead::kRead);
  start = StartStateFile(path, "20261216-120000");
  EXPECT_EQ(start.state, "1|2|3|");
  EXPECT_TRUE(start.savesAllowed);
  EXPECT_EQ(start.message, "");

  mkdir((dir + "/folder").c_str(), 0700);
  EXPECT_EQ(ReadStateFile(dir + "/folder", out), StateFileRead::kUnreadable);
  writeFile(dir + "/big", std::string(kStateFileCap + 1, '1'));
  EXPECT_EQ(ReadStateFile(dir + "/big", out), StateFileRead::kUnreadable);
  EXPECT_EQ(out, "");
  writeFile(dir + "/full", std::string(kStateFileCap, '1'));
  EXPECT_EQ(ReadStateFile(dir + "/full", out), StateFileRead::kRead);
}

// The player's scores, as the game would have saved them.
const std::string kScores = "0|0|0|0|0|1|0|0|0|0|64|64|10|0|1|0|0|0|0|0|0|0|0|0|0|0|12345|";

// An unreadable state (a folder in its place, a file far too large) is moved aside at start-up,
// the run starts fresh, and its saves never touch what was moved aside.
TEST_F(StateFileTest, UnreadableStateIsMovedAsideBeforeAnythingIsSaved) {
  const std::string path = dir + "/state";
  const std::string oversize = kScores + std::string(kStateFileCap, ' ');
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "folder" : "oversize file");
    if (folder) {
      mkdir(path.c_str(), 0700);
      writeFile(path + "/inside", kScores);
    } else {
      writeFile(path, oversize);
    }
    const StateFileStart start = StartStateFile(path, "20261216-120000");
    EXPECT_EQ(start.state, "");
    EXPECT_TRUE(start.savesAllowed);
    EXPECT_NE(start.message.find(path + ".unreadable-20261216-120000"), std::string::npos) << start.message;
    EXPECT_EQ(ReadStateFile(path), "");
    ASSERT_TRUE(WriteStateFile(path, "fresh|"));
    EXPECT_EQ(ReadStateFile(path), "fresh|");
    const std::string aside = path + ".unreadable-20261216-120000";
    EXPECT_EQ(readFile(folder ? aside + "/inside" : aside), folder ? kScores : oversize);
    // Cleared for the next case; the aside name is reused on purpose.
    testfiles::RemoveTree(aside);
    unlink(path.c_str());
  }
}

// Only what is plainly a fresh start (nothing, or blanks) starts afresh without a word; a file that
// is not a state, random bytes of a real state's size among them, is kept aside with its line.
TEST_F(StateFileTest, AFileThatIsNotAStateIsMovedAsideNotOverwritten) {
  const std::string path = dir + "/state";
  std::mt19937 rng(50);
  std::string noise(kScores.size() * 40, ' ');
  for (char& c : noise) c = static_cast<char>(rng() & 0xff);
  struct Case {
    const char* name;
    std::string text;
    bool kept;  // read as the state, silently
  };
  const Case cases[] = {
      {"empty", "", true},
      {"blanks", " \n", true},
      {"scores", kScores, true},
      {"scores and a newline", kScores + "\n", true},
      {"random bytes", noise, false},
      {"text", "my notes\n", false},
      {"a field without digits", "1|-|3|", false},
      {"no closing bar", "1|2|3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path, c.text);
    const StateFileStart start = StartStateFile(path, "20261216-120000");
    EXPECT_TRUE(start.savesAllowed);
    const std::string aside = path + ".unreadable-20261216-120000";
    if (c.kept) {
      EXPECT_EQ(start.state, c.text);
      EXPECT_EQ(start.message, "");
      EXPECT_FALSE(exists(aside));
    } else {
      EXPECT_EQ(start.state, "");
      EXPECT_EQ(start.message, "The saved state " + path +
                                   " does not hold a saved state of this game; it was moved to " + aside +
                                   " and the game starts with fresh settings and scores.");
      EXPECT_EQ(readFile(aside), c.text);
      EXPECT_FALSE(exists(path));
      unlink(aside.c_str());
    }
    unlink(path.c_str());
  }
}

// XDG_DATA_HOME naming a plain file: there is no save folder, and the line says so.
TEST_F(StateFileTest, ASaveFolderThatCannotBeMadeIsNamed) {
  writeFile(dir + "/plain", "not a folder");
  setenv("XDG_DATA_HOME", (dir + "/plain").c_str(), 1);
  const std::string path = StateFilePath();
  const StateFileStart start = StartStateFile(path, "20261216-120000");
  EXPECT_FALSE(start.savesAllowed);
  EXPECT_EQ(start.message, "The save folder " + dir +
                               "/plain/zandrolux cannot be made (Not a directory); the game starts with fresh "
                               "settings and scores and will save nothing in this run.");
  EXPECT_EQ(readFile(dir + "/plain"), "not a folder");
}

TEST_F(StateFileTest, AnAsideNameInUseIsNeverReplaced) {
  const std::string path = dir + "/state";
  const std::string aside = path + ".unreadable-20261216-120000";
  writeFile(aside, "earlier|");
  mkdir(path.c_str(), 0700);
  const StateFileStart start = StartStateFile(path, "20261216-120000");
  EXPECT_TRUE(start.savesAllowed);
  EXPECT_EQ(readFile(aside), "earlier|");
  EXPECT_TRUE(isFolder(aside + "-2"));
}

// When the unreadable file cannot even be moved aside (here: its new name would be in a folder
// that does not exist), the run must save nothing, so the file stays as it was.
TEST_F(StateFileTest, UnreadableStateThatCannotBeMovedTurnsSavingOff) {
  const std::string path = dir + "/state";
  mkdir(path.c_str(), 0700);
  writeFile(path + "/inside", kScores);
  const StateFileStart start = StartStateFile(path, "x/missing");
  EXPECT_FALSE(start.savesAllowed);
  EXPECT_NE(start.message.find("save nothing"), std::string::npos) << start.message;
  EXPECT_EQ(readFile(path + "/inside"), kScores);
}

TEST_F(StateFileTest, StartUpRemovesTemporariesOfCutOffSavesOnly) {
  const std::string path = dir + "/state";
  writeFile(path, kScores);
  const std::string ours = path + ".tmp-" + std::to_string(getpid()) + "-0";
  const std::string dead = path + ".tmp-2147483646-3";  // no process has this id
  const std::string running = path + ".tmp-" + std::to_string(getppid()) + "-1";
  for (const std::string& tmp : {ours, dead, running}) writeFile(tmp, "half a sa");
  writeFile(dir + "/other.tmp-1-1", "not ours");

  const StateFileStart start = StartStateFile(path, "20261216-120000");
  EXPECT_EQ(start.state, kScores);
  EXPECT_EQ(start.message, "");
  EXPECT_FALSE(exists(ours));
  EXPECT_FALSE(exists(dead));
  EXPECT_TRUE(exists(running)) << "a copy of the game still running may be saving";
  EXPECT_TRUE(exists(dir + "/other.tmp-1-1"));
  EXPECT_EQ(readFile(path), kScores);
}

TEST_F(StateFileTest, StampIsTheLocalDateAndTime) {
  const std::string stamp = StateFileStamp();
  ASSERT_EQ(stamp.size(), 15u) << stamp;
  EXPECT_EQ(stamp[8], '-');
  EXPECT_EQ(stamp.find_first_not_of("0123456789-"), std::string::npos) << stamp;
}

// Save number n: a header, a body whose length and letter depend on n, and a trailer, so a
// torn or mixed file cannot pass for a complete one.
std::string saveNumber(unsigned n) {
  const std::string id = std::to_string(n);
  return "begin " + id + "|" + std::string(1000 + (n * 7919) % 150000, static_cast<char>('a' + n % 26)) + "|end " + id +
         "|";
}

bool isCompleteSave(const std::string& s) {
  if (s.rfind("begin ", 0) != 0) return false;
  const size_t bar = s.find('|');
  if (bar == std::string::npos) return false;
  const std::string id = s.substr(6, bar - 6);
  if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos) return false;
  return s == saveNumber(static_cast<unsigned>(std::stoul(id)));
}

TEST_F(StateFileTest, KilledWhileSavingLeavesOneCompleteSave) {
  const std::string path = dir + "/state";
  ASSERT_TRUE(WriteStateFile(path, saveNumber(0)));
  std::mt19937 rng(1225);
  unsigned next = 1;
  // A fixed number of rounds (forking is slow under the sanitizers), the same on a busy machine.
  for (int round = 0; round < 40; round++) {
    const unsigned first = next;
    next += 100000;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (unsigned n = first;; n++) WriteStateFile(path, saveNumber(n));
    }
    usleep(static_cast<useconds_t>(rng() % 4000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string s = ReadStateFile(path);
    ASSERT_TRUE(isCompleteSave(s)) << "round " << round << ": " << s.size() << " bytes, begins "
                                   << s.substr(0, 20);
  }
}

}  // namespace
