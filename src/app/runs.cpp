// The run file, and the folder of the player's kept runs.
#include "app/runs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/replay.h"

namespace runs {
namespace {

// A run file begins with this text followed by the version number. Comparisons use sizeof - 1
// bytes, so the terminating NUL is never compared.
constexpr char kMagic[] = "zandrolux-run ";
constexpr int kVersion = 1;

// Reads "key value\n" lines off the front of a run, bounds-checked.
struct Lines {
  // Only a reference is held, so the bytes must outlive this reader.
  const std::vector<uint8_t>& b;
  // After a full parse, pos sits just past the last line read. Decode uses it as the end of the
  // fingerprinted range and to detect trailing bytes.
  size_t pos = 0;
  std::string error;

  // Up to 256 characters before the newline are accepted. With a 257th character the scan stops
  // without finding a newline and the line is reported as overlong. Reaching the end of the bytes
  // without a newline is reported as cut off.
  bool line(std::string& out) {
    const size_t start = pos;
    while (pos < b.size() && b[pos] != '\n' && pos - start < 256) pos++;
    if (pos >= b.size()) return fail("is cut off");
    if (b[pos] != '\n') return fail("is damaged: an overlong line");
    out.assign(reinterpret_cast<const char*>(b.data() + start), pos - start);
    pos++;
    return true;
  }
  bool keyed(const char* key, std::string& value) {
    std::string l;
    if (!line(l)) return false;
    const size_t n = std::strlen(key);
    // The line must be the key, one space, then at least one character. "game", "game " and "gamer
    // X" all fail. A line shorter than the key fails the compare.
    if (l.compare(0, n, key) != 0 || l.size() <= n + 1 || l[n] != ' ') {
      return fail((std::string("is damaged: no ") + key + " line").c_str());
    }
    value = l.substr(n + 1);
    return true;
  }
  // strtoll sets errno only on overflow, so errno is cleared first. The whole value must parse as
  // a number, and the range is inclusive at both ends.
  bool number(const char* key, long long lo, long long hi, long long& out) {
    std::string v;
    if (!keyed(key, v)) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(v.c_str(), &end, 10);
    if (end == v.c_str() || *end != 0 || errno != 0 || out < lo || out > hi) {
      return fail((std::string("is damaged: a bad ") + key).c_str());
    }
    return true;
  }
  // Only the offset of a raw block is recorded; nothing is copied. pos never passes b.size(), so
  // the subtraction cannot wrap.
  bool bytes(size_t n, size_t& at) {
    if (b.size() - pos < n) return fail("is cut off");
    at = pos;
    pos += n;
    return true;
  }
  // Returns false so steps chain with &&. Only the first message is kept, naming the earliest
  // problem.
  bool fail(const char* what) {
    if (error.empty()) error = what;
    return false;
  }
};

std::string hashOf(const uint8_t* p, size_t n) {
  return replay::HashText(std::string(reinterpret_cast<const char*>(p), n));
}

// %n records how many characters were consumed, so any trailing text fails. It does not count
// toward sscanf's result of 6. The day is only checked against 31 here; CheckRun's RealDate checks
// the month's length.
bool parseDate(const std::string& text, int date[6]) {
  int n = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &date[0], &date[1], &date[2], &date[3], &date[4],
                  &date[5], &n) != 6 ||
      static_cast<size_t>(n) != text.size()) {
    return false;
  }
  return date[1] >= 1 && date[1] <= 12 && date[2] >= 1 && date[2] <= 31 && date[3] >= 0 && date[3] <= 23 &&
         date[4] >= 0 && date[4] <= 59 && date[5] >= 0 && date[5] <= 60;
}

bool hasSuffix(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "R-1234-20261217-140309.zxrun" -> its score, for a run of `game`; -1 for any other name.
int scoreInName(const std::string& name, int game) {
  const std::string prefix = LetterOfGame(game) + "-";
  if (name.compare(0, prefix.size(), prefix) != 0 || !hasSuffix(name, ".zxrun")) return -1;
  char* end = nullptr;
  const long score = std::strtol(name.c_str() + prefix.size(), &end, 10);
  if (end == name.c_str() + prefix.size() || *end != '-' || score < 0 || score > INT32_MAX) return -1;
  return static_cast<int>(score);
}

}  // namespace

// Files that are not regular, or cannot be opened, are never read, so n stays 0 and the result is
// false. Short reads continue until the magic's length or end of file. Interrupted reads are
// retried.
bool LooksLikeRun(const std::string& path) {
  // A plain file only, opened without blocking: a pipe named like a run must not hang the game.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  char head[sizeof kMagic] = {};
  size_t n = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    while (n < sizeof kMagic - 1) {
      const ssize_t got = read(fd, head + n, sizeof kMagic - 1 - n);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      n += static_cast<size_t>(got);
    }
  }
  close(fd);
  return n == sizeof kMagic - 1 && std::memcmp(head, kMagic, n) == 0;
}

// The start bytes follow the "start N" line with no newline, so the "tape" line begins right after
// them. Only the byte counts mark where each block ends.
std::vector<uint8_t> Encode(const Run& run) {
  const Claim& c = run.claim;
  char played[64];
  std::snprintf(played, sizeof played, "%04d-%02d-%02d %02d:%02d:%02d", c.date[0], c.date[1], c.date[2], c.date[3],
                c.date[4], c.date[5]);
  std::string head = kMagic + std::to_string(kVersion) + "\n";
  head += "game " + LetterOfGame(c.game) + "\n";
  head += "score " + std::to_string(c.score) + "\n";
  head += std::string("played ") + played + "\n";
  head += "by " + c.by + "\n";
  head += "seed " + std::to_string(run.seed) + "\n";
  head += "start " + std::to_string(run.start.size()) + "\n" + run.start;
  head += "tape " + std::to_string(run.tape.size()) + "\n";
  std::vector<uint8_t> out(head.begin(), head.end());
  out.insert(out.end(), run.tape.begin(), run.tape.end());
  // The fingerprint covers everything from the magic through the last tape byte, the same range
  // Decode checks.
  const std::string check = "check " + hashOf(out.data(), out.size()) + "\n";
  out.insert(out.end(), check.begin(), check.end());
  return out;
}

bool Decode(const std::vector<uint8_t>& bytes, const std::string& rawName, Run& out, std::string& error) {
  // Nothing of the file reaches a message as it stands: a crafted file could drive the terminal.
  const std::string name = replay::Printable(rawName, 512);
  const size_t magicLen = sizeof kMagic - 1;
  if (bytes.size() < magicLen || std::memcmp(bytes.data(), kMagic, magicLen) != 0) {
    error = name + " is not a zandrolux run";
    return false;
  }
  // The chained steps below must follow Encode's order. The first failing step stops the chain and
  // leaves its message in in.error.
  Lines in{bytes, 0, {}};
  std::string magic, letter, played, by, version;
  long long score = 0, seed = 0, startBytes = 0, tapeBytes = 0;
  size_t startAt = 0, tapeAt = 0;
  // Each size is bounded before bytes() takes that many, so a huge count fails as damaged rather
  // than reaching past the data.
  const bool ok = in.line(magic) && in.keyed("game", letter) && in.number("score", 0, INT32_MAX, score) &&
                  in.keyed("played", played) && in.keyed("by", by) &&
                  in.number("seed", INT32_MIN, INT32_MAX, seed) &&
                  in.number("start", 0, static_cast<long long>(kMaxStartBytes), startBytes) &&
                  in.bytes(static_cast<size_t>(startBytes), startAt) &&
                  in.number("tape", 0, static_cast<long long>(kMaxRunBytes), tapeBytes) &&
                  in.bytes(static_cast<size_t>(tapeBytes), tapeAt);
  if (!ok) {
    error = name + " " + in.error;
    return false;
  }
  // The version is compared only after the whole layout has been read.
  version = magic.substr(magicLen);
  if (version != std::to_string(kVersion)) {
    error = name + " is a zandrolux run of format " + replay::Printable(version, 16) + "; this game reads format " +
            std::to_string(kVersion);
    return false;
  }
  // The end of the tape is where the fingerprinted range ends.
  const size_t checked = in.pos;
  std::string check;
  if (!in.keyed("check", check)) {
    error = name + " " + in.error;
    return false;
  }
  // The file must end exactly after the check line.
  if (in.pos != bytes.size()) {
    error = name + " is damaged: there is more after its end";
    return false;
  }
  if (check != hashOf(bytes.data(), checked)) {
    error = name + " is damaged: its contents do not match its fingerprint";
    return false;
  }
  // The result is built locally and moved into out only at the end, so out is untouched on every
  // failure.
  Run run;
  run.claim.game = GameOfLetter(letter);
  if (run.claim.game == 0) {
    error = name + " is damaged: no such game " + replay::Printable(letter, 8);
    return false;
  }
  if (!parseDate(played, run.claim.date)) {
    error = name + " is damaged: a bad date of play";
    return false;
  }
  if (by != "you" && by != "demo") {
    error = name + " is damaged: made by neither the player nor a demo";
    return false;
  }
  run.claim.score = static_cast<int>(score);
  run.claim.by = by;
  run.seed = static_cast<int>(seed);
  run.start.assign(reinterpret_cast<const char*>(bytes.data() + startAt), static_cast<size_t>(startBytes));
  run.tape.assign(bytes.begin() + static_cast<long>(tapeAt), bytes.begin() + static_cast<long>(tapeAt + tapeBytes));
  out = std::move(run);
  return true;
}

bool ReadFile(const std::string& path, Run& out, std::string& error) {
  std::vector<uint8_t> bytes;
  // The read cap is both block maxima plus 4096 bytes for the text lines.
  if (!replay::ReadWholeFile(path, kMaxRunBytes + kMaxStartBytes + 4096, "run", bytes, error)) return false;
  return Decode(bytes, path, out, error);
}

// Writes to path.tmp, then flushes, syncs, closes and renames it over path. On any failure the
// temporary file is removed and path is not touched.
bool WriteFile(const std::string& path, const Run& run, std::string& error) {
  const std::vector<uint8_t> bytes = Encode(run);
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot write the run " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Each call is placed before `&& ok`, so it still runs after an earlier failure and the file is
  // always closed.
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write the run " + path + " (disk full?)";
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// "A" gives 1 and "Z" gives 26. A lowercase letter or more than one character gives 0, which
// Decode treats as no such game.
int GameOfLetter(const std::string& letter) {
  if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return 0;
  return letter[0] - 'A' + 1;
}

std::string LetterOfGame(int game) {
  if (game < 1 || game > 26) return "";
  return std::string(1, static_cast<char>('A' + game - 1));
}

// No zero padding: day 7 prints as "7 Dec 2026".
std::string DateText(const int date[6]) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (date[1] < 1 || date[1] > 12) return "";
  return std::to_string(date[2]) + " " + kMonths[date[1] - 1] + " " + std::to_string(date[0]);
}

// The folder is joined to each name as it stands, so it must end with a separator. Entries that do
// not match the game, including "." and "..", are skipped.
std::vector<Kept> ListKept(const std::string& folder, int game) {
  std::vector<Kept> out;
  if (folder.empty()) return out;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return out;
  while (const dirent* e = readdir(dir.get())) {
    const std::string name = e->d_name;
    const int score = scoreInName(name, game);
    if (score >= 0) out.push_back({folder + name, score});
  }
  // The stamp in the name sorts by time. An equal score goes below the one already in the
  // table, so among equal scores the older run comes first, as in the table.
  std::sort(out.begin(), out.end(), [](const Kept& a, const Kept& b) {
    // Equal letter and score leave only the stamp to differ, so the path order puts the older run
    // first.
    return a.score != b.score ? a.score > b.score : a.path < b.path;
  });
  return out;
}

// Example: a table of 900, 900, 500 and zeros wants two 900s and one 500. Files of 900 (three),
// 500 and 300 keep the two oldest 900s and the 500. Zero entries are never counted, so a kept file
// with score 0 is removed.
void Prune(const std::string& folder, int game, const int table[10]) {
  std::map<int, int> wanted;  // score -> entries of it in the table
  for (int r = 0; r < 10; r++) {
    if (table[r] > 0) wanted[table[r]]++;
  }
  for (const Kept& k : ListKept(folder, game)) {
    if (wanted[k.score] > 0) {
      wanted[k.score]--;
    } else {
      std::remove(k.path.c_str());
    }
  }
}

// Game 18, score 1234, played 2026-12-17 14:03:09 gives "R-1234-20261217-140309.zxrun", the form
// scoreInName reads back.
std::string KeptName(const Claim& c) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", c.date[0], c.date[1], c.date[2], c.date[3], c.date[4],
                c.date[5]);
  return LetterOfGame(c.game) + "-" + std::to_string(c.score) + "-" + stamp + ".zxrun";
}

}  // namespace runs
