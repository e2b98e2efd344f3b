/*
 * Finds the folder that holds the game's data and checks its files before anything is loaded from
 * it. FindDataFolder lists candidate folders, either the override alone or data/ beside the
 * executable followed by the install-relative folder, and takes the first one holding kMarkerFile.
 * DescribeMissing turns a failed search into one line for the player. CheckFiles takes the names
 * from StartUpFiles, adds every other .wav under sfx/, and checks each file by reading only a few
 * bytes at its head or tail through ReadSome, stopping at the first problem.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zxdata {
namespace {

// Callers append relative names straight onto the result, so it always ends in '/':
// "/usr/bin/../share/zandrolux" becomes "/usr/share/zandrolux/", and an empty path becomes "./".
std::string AsFolder(const std::filesystem::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.empty()) s = "./";
  if (s.back() != '/') s += '/';
  return s;
}

// With the error_code overload, an unreadable folder counts as not holding data rather than
// throwing.
bool HoldsData(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder + kMarkerFile, ec);
}

// The images the loader reads, by base name (see the loader's steps).
constexpr const char* kImages[] = {"common/QeltLogo",
                                   "fonts/shadow_editundo",
                                   "common/icons",
                                   "common/Buttons",
                                   "common/dpad",
                                   "common/Testcard_Circle",
                                   "menu",
                                   "logo",
                                   "parts",
                                   "BadgesA",
                                   "heart",
                                   "games",
                                   "bars",
                                   "sprt_0",
                                   "sprt_1",
                                   "sprt_2",
                                   "sprt_3",
                                   "sprt_4",
                                   "sprt_5",
                                   "pop"};
// The shared sounds it reads: the jingle, the menu's, and 2..18 used by every game.
constexpr int kSounds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 95, 96, 98, 99};

// Reads `n` bytes at `at` (negative: from the end) of a plain file, without waiting on anything
// that is not one. "" when they could be read, else what is wrong.
std::string ReadSome(const std::string& path, long long at, size_t n, unsigned char* out, long long& size) {
  // O_NONBLOCK keeps the open from waiting on a FIFO or device; the fstat test below then refuses
  // anything that is not a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return errno == ENOENT ? "is missing" : std::string("cannot be read (") + std::strerror(errno) + ")";
  struct stat st {};
  std::string problem;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = "is not a plain file";
  } else {
    size = st.st_size;
    // A negative `at` counts from the end: for a 100-byte file, at = -12 starts at 88. The range
    // test turns a file shorter than the span into "is cut off", just as a short pread does.
    const long long from = at < 0 ? size + at : at;
    if (from < 0 || from + static_cast<long long>(n) > size ||
        pread(fd, out, n, static_cast<off_t>(from)) != static_cast<ssize_t>(n)) {
      problem = "is cut off";
    }
  }
  close(fd);
  return problem;
}

std::string CheckPng(const std::string& path) {
  static const unsigned char kHead[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  unsigned char head[16], end[12];
  long long size = 0;
  std::string problem = ReadSome(path, 0, sizeof head, head, size);
  // The head must be the PNG signature followed by a 13-byte IHDR chunk, and the tail must be
  // exactly kEnd, so a file truncated at any point fails the second test.
  if (problem.empty() && std::memcmp(head, kHead, sizeof head) != 0) return "is not a PNG image";
  if (problem.empty()) problem = ReadSome(path, -static_cast<long long>(sizeof end), sizeof end, end, size);
  if (problem.empty() && std::memcmp(end, kEnd, sizeof end) != 0) return "is cut off";
  return problem;
}

std::string CheckWav(const std::string& path) {
  unsigned char head[12];
  long long size = 0;
  const std::string problem = ReadSome(path, 0, sizeof head, head, size);
  if (!problem.empty()) return problem;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return "is not a WAV sound";
  // The little-endian RIFF size counts the bytes after the first 8, so a whole file is at least
  // riff + 8 long; widening the top byte keeps the shift by 24 out of int.
  const long long riff = head[4] | head[5] << 8 | head[6] << 16 | static_cast<long long>(head[7]) << 24;
  if (riff + 8 > size) return "is cut off";
  return "";
}

std::string Sound3(int n) {
  char name[16];
  // Pads to three digits: 5 gives "005.wav", 95 gives "095.wav".
  std::snprintf(name, sizeof name, "%03d.wav", n);
  return name;
}

}  // namespace

std::vector<std::string> StartUpFiles() {
  std::vector<std::string> files;
  for (const char* base : kImages) {
    for (const char* level : {"", "-hd", "-hd2"}) files.push_back(std::string(base) + level + ".png");
  }
  for (const int n : kSounds) files.push_back("sfx/" + Sound3(n));
  return files;
}

std::string CheckFiles(const std::string& folder) {
  std::vector<std::string> files = StartUpFiles();
  // Each game's own sounds are loaded as the game starts: those present must be sounds too.
  std::error_code ec;
  std::vector<std::string> more;
  // The error_code overloads end the walk at the first error instead of throwing; a missing sfx/
  // folder adds nothing.
  for (std::filesystem::recursive_directory_iterator it(folder + "sfx", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string rel = "sfx/" + it->path().lexically_relative(folder + "sfx").string();
    // Start-up sounds are already listed, so skipping them avoids checking a file twice.
    if (it->path().extension() == ".wav" && std::find(files.begin(), files.end(), rel) == files.end()) {
      more.push_back(rel);
    }
  }
  // Sorting makes the reported file independent of directory order.
  std::sort(more.begin(), more.end());
  files.insert(files.end(), more.begin(), more.end());
  for (const std::string& rel : files) {
    const bool png = rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".png") == 0;
    const std::string problem = png ? CheckPng(folder + rel) : CheckWav(folder + rel);
    if (!problem.empty()) return "the game's data in " + folder + " is damaged: " + rel + " " + problem;
  }
  return "";
}

Search FindDataFolder(const std::string& exeDir, const char* overrideDir,
                      const std::string& installRelative) {
  Search s;
  if (overrideDir != nullptr) {
    // A set but empty variable means the current folder.
    s.tried.push_back(AsFolder(*overrideDir ? overrideDir : "."));
  } else {
    // An empty exeDir (readlink failed) makes both candidates relative to the working folder.
    const std::filesystem::path exe(exeDir.empty() ? "." : exeDir);
    s.tried.push_back(AsFolder(exe / "data"));
    s.tried.push_back(AsFolder(exe / installRelative));
  }
  for (const std::string& folder : s.tried) {
    // The first match wins, so a build tree's data/ is preferred over an installed copy.
    if (HoldsData(folder)) {
      s.found = folder;
      break;
    }
  }
  return s;
}

std::string DescribeMissing(const Search& search, bool fromOverride) {
  std::string line = "cannot find the game's data: looked in ";
  for (size_t i = 0; i < search.tried.size(); ++i) {
    // Two folders read "a/ and b/", three read "a/, b/ and c/".
    if (i > 0) line += i + 1 == search.tried.size() ? " and " : ", ";
    line += search.tried[i];
  }
  if (fromOverride) line += " (named by ZANDROLUX_DATA)";
  line += search.tried.size() == 1 ? ", which does not hold " : ", and neither holds ";
  line += kMarkerFile;
  return line;
}

}  // namespace zxdata
