// Every reader of a file a player can put something into: a pipe or a device at the path is refused
// at once in one line (never waited on), a file is never read past the size limit, and no byte of
// a file reaches a message as it stands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/run_check.h"
#include "app/runs.h"
#include "platform/replay.h"
#include "temp_folder.h"

namespace {

class FileReaders : public testfiles::TempFolderTest {
 protected:
  FileReaders() : TempFolderTest("zx-readers") {}
  std::string Fifo() {
    const std::string path = dir + "/N-140-20261217-081000.zxrun";
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
  }
};

// No byte below space or above '~' in a message, and no line break inside it.
void ExpectPrintable(const std::string& line) {
  for (const char c : line) {
    EXPECT_TRUE(c >= 0x20 && c < 0x7f)
        << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " in " << line;
  }
}

// Each reader runs in a child that an alarm ends after 5 s: a reader that blocks on the pipe fails.
TEST_F(FileReaders, APipeWhereARunIsExpectedIsRefusedAtOnce) {
  const std::string fifo = Fifo();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(5);
        std::exit(runs::LooksLikeRun(fifo) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        alarm(5);
        runs::Run run;
        std::string error;
        const bool read = runs::ReadFile(fifo, run, error);
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(read ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      "cannot read the run .*N-140-20261217-081000.zxrun: it is not a plain file");
  EXPECT_EXIT(
      {
        alarm(5);
        replay::Reader tape;
        std::string error;
        const bool read = tape.Open(fifo, error);
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(read ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "cannot read the replay .*: it is not a plain file");
  EXPECT_EXIT(
      {
        alarm(5);
        const runcheck::Verdict v = runcheck::CheckFile(fifo);
        std::fprintf(stderr, "%s\n", v.line.c_str());
        std::exit(v.reproduced ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "it is not a plain file");
}

TEST_F(FileReaders, ADeviceIsRefusedAndAFileBeyondTheLimitIsNotRead) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(replay::ReadWholeFile("/dev/zero", 1 << 20, "replay", bytes, error));
  EXPECT_EQ(error, "cannot read the replay /dev/zero: it is not a plain file");

  const std::string big = dir + "/big";
  std::ofstream(big, std::ios::binary) << std::string(4097, 'x');
  EXPECT_FALSE(replay::ReadWholeFile(big, 4096, "replay", bytes, error));
  EXPECT_EQ(error, big + " is too large to be a replay");
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(replay::ReadWholeFile(big, 4097, "replay", bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 4097u);

  EXPECT_FALSE(replay::ReadWholeFile(dir + "/missing", 4096, "replay", bytes, error));
  EXPECT_EQ(error, "cannot read the replay " + dir + "/missing: No such file or directory");
}

TEST(Printable, EscapesEveryByteOutsidePrintableAsciiAndCutsLongText) {
  EXPECT_EQ(replay::Printable("plain text 123"), "plain text 123");
  EXPECT_EQ(replay::Printable("\x1b]0;owned\x07\r\n"), "\\x1b]0;owned\\x07\\x0d\\x0a");
  EXPECT_EQ(replay::Printable("a\\b\xc3\xa9"), "a\\x5cb\\xc3\\xa9");
  EXPECT_EQ(replay::Printable(std::string(100, 'x'), 10), std::string(10, 'x') + "...");
}

// A run's fingerprint covers only what it says; a crafted file can say anything, with a good one.
std::vector<uint8_t> Crafted(const std::string& head) {
  std::string text = head + "tape 0\n";
  text += "check " + replay::HashText(text) + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(FileMessages, CarryNoRawBytesOfTheFile) {
  const std::string clear = "\x1b[2J\x1b]0;title\x07";
  const std::string rest = "\nscore 1\nplayed 2026-12-01 10:00:00\nby you\nseed 1\nstart 0\n";
  const std::vector<std::vector<uint8_t>> runFiles = {
      Crafted("zandrolux-run 1" + clear + std::string(200, 'v') + "\r\ngame E" + rest),
      Crafted("zandrolux-run 1\ngame " + clear + rest),
  };
  for (const std::vector<uint8_t>& bytes : runFiles) {
    runs::Run run;
    std::string error;
    EXPECT_FALSE(runs::Decode(bytes, "a\x1b[2Jrun", run, error));
    EXPECT_NE(error.find("\\x1b[2J"), std::string::npos) << error;
    EXPECT_LT(error.size(), 160u) << error;
    ExpectPrintable(error);
  }
  const std::string replayHead = "zandrolux-replay 1\x1b[2J\r\n";
  replay::Reader tape;
  std::string error;
  EXPECT_FALSE(tape.OpenBytes(std::vector<uint8_t>(replayHead.begin(), replayHead.end()), "r", error));
  EXPECT_NE(error.find("\\x1b"), std::string::npos) << error;
  ExpectPrintable(error);
}

}  // namespace
