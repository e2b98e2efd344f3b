// The world board's client (see client.h): world.txt, the player key, the outbox and its uploads,
// verdicts, boards and run downloads, all moved along by Pump once per frame.
//
// Times are wall-clock milliseconds (since 1970), as the caller gives them to Pump and Board:
// an entry's next try is kept in its line file, so a wait outlasts a restart.
//
// Nothing here waits: a request is started through the Http and its answer picked up by a later
// Pump. Between answers, Pump only compares the time with the moment something next falls due, so
// a frame with nothing to do costs a comparison. The outbox is read once, at construction, and
// kept in memory from then on.
#include "online/client.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/runs.h"
#include "online/rules.h"
#include "platform/framework.h"
#include "platform/state_file.h"

namespace online {

bool ValidName(const std::string& name) {
  // The same rule as the server's: printable ASCII but the backslash, no blank at either end and
  // never two blanks in a row.
  if (name.empty() || name.size() > 12 || name.front() == ' ' || name.back() == ' ') return false;
  for (size_t i = 0; i < name.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c > 0x7e || c == '\\') return false;
    if (c == ' ' && name[i - 1] == ' ') return false;
  }
  return true;
}

namespace {

using json = nlohmann::json;

constexpr long long kFirstWaitMs = 2000;  // the first wait after a failed try; it doubles
constexpr long long kLongestWaitMs = 5 * 60 * 1000;
constexpr long long kLongestRetryAfterMs = 60 * 60 * 1000;  // a server may not park us for days
constexpr long long kFirstPollMs = 1000;  // a verdict is asked for again after this, doubling
constexpr long long kLongestPollMs = 30 * 1000;
constexpr long long kBoardEveryMs = 10 * 1000;   // a shown board is fetched again at most this often
constexpr size_t kRunFileCap = size_t{8} << 20;  // a world run to watch
constexpr size_t kAnswerCap = size_t{64} << 10;  // a board or a verdict is a few hundred bytes
constexpr size_t kSettingsCap = size_t{64} << 10;
constexpr size_t kLineCap = 160;  // a server's line shown to the player
constexpr size_t kDownloadsKept = 3;
constexpr const char* kAlreadyOnBoard = "this run is already on the board";

// ---------------------------------------------------------------------------------------------
// [SECTION] Files: whole reads, atomic writes
// ---------------------------------------------------------------------------------------------

bool readWhole(const std::string& path, size_t cap, std::string& out) {
  out.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= cap;
  char buf[16384];
  while (ok) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else if (n == 0) {
      break;
    } else if (out.size() + static_cast<size_t>(n) > cap) {
      ok = false;
    } else {
      out.append(buf, static_cast<size_t>(n));
    }
  }
  const int saved = errno;
  close(fd);
  errno = saved;
  if (!ok) out.clear();
  return ok;
}

// Temporary file, then rename: a crash leaves the old file or the new one, never half of one.
long long g_writes = 0;  // see Client::Writes

bool writeAtomic(const std::string& path, const std::string& bytes, std::string& why) {
  g_writes++;
  const std::string tmp = WriteTemporaryBeside(path, bytes);
  if (tmp.empty() || rename(tmp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    if (!tmp.empty()) unlink(tmp.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

// "key=value" lines; a line without '=' is kept whole under an empty key.
std::vector<std::pair<std::string, std::string>> parseLines(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      lines.emplace_back("", line);
    } else {
      lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
  }
  return lines;
}

long long toNumber(const std::string& s, long long fallback) {
  if (s.empty() || s.size() > 19) return fallback;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return fallback;
  long long v = 0;
  for (; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return fallback;
    v = v * 10 + (s[i] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// Text from the network or a file made fit for one line on the screen: printable ASCII only.
std::string oneLine(const std::string& s, size_t cap) {
  std::string out;
  for (const char ch : s) {
    if (out.size() >= cap) {
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(ch);
    out += (c >= 0x20 && c <= 0x7e) ? ch : '?';
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The player key: 256 random bits, made once, readable by the player only
// ---------------------------------------------------------------------------------------------

bool isKey(const std::string& s) {
  if (s.size() != 64) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool randomBytes(unsigned char* out, size_t n) {
  // getentropy is the system's random source on Linux and in the browser (crypto.getRandomValues).
  if (n <= 256 && getentropy(out, n) == 0) return true;
  const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t got = 0;
  while (got < n) {
    const ssize_t r = read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  close(fd);
  return got == n;
}

// The key in `folder`player.key, made when there is none. False when there is no key and none
// can be made (no random source, the folder cannot be written).
bool loadKey(const std::string& folder, bool make, std::string& key) {
  const std::string path = folder + "player.key";
  std::string text;
  if (readWhole(path, 1024, text)) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
      text.pop_back();
    if (isKey(text)) {
      key = text;
      return true;
    }
  }
  if (!make) return false;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    // A damaged key cannot be mended; it is kept aside, never overwritten.
    if (rename(path.c_str(), (path + ".damaged").c_str()) != 0) return false;
  }
  unsigned char bits[32];
  if (!randomBytes(bits, sizeof bits)) return false;
  static const char kHex[] = "0123456789abcdef";
  std::string made;
  for (const unsigned char b : bits) {
    made += kHex[b >> 4];
    made += kHex[b & 15];
  }
  std::fill(bits, bits + sizeof bits, 0);
  g_writes++;
  const std::string tmp = WriteTemporaryBeside(path, made + "\n");
  if (tmp.empty()) return false;
  chmod(tmp.c_str(), 0600);
  // link() never replaces: when another copy of the game made its key meanwhile, that one stays.
  if (link(tmp.c_str(), path.c_str()) == 0) {
    unlink(tmp.c_str());
  } else if (errno == EEXIST) {
    unlink(tmp.c_str());
    return loadKey(folder, false, key);
  } else if (rename(tmp.c_str(), path.c_str()) != 0) {  // a file system without links
    unlink(tmp.c_str());
    return false;
  }
  SyncFolderOf(path);
  key = made;
  return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Answers: JSON read defensively
// ---------------------------------------------------------------------------------------------

// Parses a small JSON object; false for anything too large, too deep or not an object.
bool parseObject(const std::string& body, json& out) {
  if (body.size() > kAnswerCap) return false;
  // The parser takes any nesting; a board is two levels deep, so a deep one is refused unread.
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : body) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > 8) return false;
    } else if (c == '}' || c == ']') {
      depth--;
    }
  }
  out = json::parse(body, nullptr, false);
  return !out.is_discarded() && out.is_object();
}

std::string stringField(const json& j, const char* name, size_t cap) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_string()) return "";
  return oneLine(it->get_ref<const std::string&>(), cap);
}

bool intField(const json& j, const char* name, long long& out) {
  const auto it = j.find(name);
  if (it == j.end()) return false;
  if (it->is_number_integer() && !it->is_number_unsigned()) {
    out = it->get<long long>();
    return true;
  }
  if (it->is_number_unsigned() &&
      it->get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX)) {
    out = static_cast<long long>(it->get<unsigned long long>());
    return true;
  }
  return false;
}

// A run's id on the server: it goes into a URL, so only what the server makes is taken.
bool validId(const std::string& id) {
  if (id.empty() || id.size() > 32) return false;
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The "error" line of a refusal, or a plain one when the answer holds none.
std::string errorLine(const HttpResponse& r) {
  json j;
  if (parseObject(r.body, j)) {
    const std::string line = stringField(j, "error", kLineCap);
    if (!line.empty()) return line;
  }
  return "the world board refused it (HTTP " + std::to_string(r.status) + ")";
}

bool retryable(int status) {
  return status == 0 || status == 408 || status == 429 || status >= 500;
}

// Retry-After in seconds (the date form is left to the backoff); -1 when there is none.
long long retryAfterMs(const HttpResponse& r) {
  const std::string v = r.Header("retry-after");
  const long long s = toNumber(v, -1);
  if (s < 0) return -1;
  return std::min(s * 1000, kLongestRetryAfterMs);
}

long long backoffMs(int failures) {
  long long wait = kFirstWaitMs;
  for (int i = 1; i < failures && wait < kLongestWaitMs; i++) wait *= 2;
  return std::min(wait, kLongestWaitMs);
}

std::string ordinal(int n) {
  const int tens = n % 100, ones = n % 10;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th"
                       : ones == 1                ? "st"
                       : ones == 2                ? "nd"
                       : ones == 3                ? "rd"
                                                  : "th";
  return std::to_string(n) + suffix;
}

bool readRow(const json& j, WorldRow& row) {
  if (!j.is_object()) return false;
  long long score = 0;
  if (!intField(j, "score", score)) return false;
  row.name = stringField(j, "name", 12);
  row.score = score;
  row.played = stringField(j, "played", 32);
  row.run = stringField(j, "run", 32);
  if (!validId(row.run)) row.run.clear();
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] The client's state
// ---------------------------------------------------------------------------------------------

struct Client::Impl {
  // One run in the outbox: outbox/<name>.zxrun and its line file outbox/<name>.txt.
  struct Entry {
    enum class State { kWaiting, kSent, kAccepted, kRefused };
    std::string name;  // the kept run's name without ".zxrun": "R-1234-20261217-140309"
    int game = 0;
    long long score = 0;
    std::string id;    // the server's id once the upload was taken
    int attempts = 0;  // tries in a row that found no server (the wait doubles with each)
    long long next = 0;
    State state = State::kWaiting;
    int rank = 0;
    std::string line;
    bool shown = false;
    std::string held;    // the name the server would not take for it: it waits for another one
    bool tried = false;  // an upload went out and its answer never came: the server may hold it
    std::string rules;   // the rules of the build that kept it (X-Zandrolux-Rules)
    int polls = 0;       // in memory: verdicts asked for since the upload
  };

  struct BoardCache {
    bool wanted = false;
    int ticket = 0;
    long long lastTry = -1;  // when the last fetch started
    long long okAt = -1;     // when the server last answered with the rows below
    long long gate = 0;      // a Retry-After: no fetch before this
    bool failed = false;     // the last fetch found no server
    std::string etag;
    std::vector<WorldRow> rows;
    bool hasYou = false;
    WorldRow you;
    int yourRank = 0;
  };

  struct RunDownload {
    Download state = Download::kLoading;
    int ticket = 0;
    long long order = 0;
    std::vector<uint8_t> bytes;
    std::string error;
  };

  std::string folder;
  std::unique_ptr<Http> http;
  Settings settings;
  std::string claimed;    // the name the server is known to have taken for this key
  std::string claimedAt;  // that server: another one has yet to hear the name
  std::vector<std::pair<std::string, std::string>> otherLines;  // world.txt lines of other versions
  std::string envServer;
  std::string defaultServer;  // the page's own score server in the browser, "" elsewhere
  std::string key;

  std::vector<Entry> outbox;
  int outboxTicket = 0;
  std::string outboxBusy;            // the entry the request under way is for
  bool uploading = false;            // that request is an upload, not a verdict
  std::string nameSent;              // the name the upload under way claims, "" for none
  long long outboxGate = 0;          // no server was found: nothing of the outbox goes before this
  std::vector<Notice> extraNotices;  // notices with no entry to remove (a name refused)

  BoardCache boards[27];
  std::map<std::string, RunDownload> downloads;
  long long downloadOrder = 0;

  long long nextDue = 0;  // Pump has nothing to do before this while no request is under way
  bool firstPump = true;
  int inFlight = 0;

  std::string rules[27];  // each game's rules fingerprint, once worked out

  std::string outboxFolder() const { return folder + "outbox/"; }
  const std::string& rulesOf(int game);
  std::string server() const;
  bool active() const { return !folder.empty() && settings.share && !server().empty(); }

  void loadSettings();
  bool saveSettings();
  void loadOutbox();
  bool saveEntry(const Entry& e, std::string* why = nullptr);
  void removeEntry(const Entry& e);

  void pumpOutbox(long long now);
  void startOutbox(size_t index, long long now);
  void outboxAnswer(const HttpResponse& r, long long now);
  void failed(Entry& e, const HttpResponse& r, long long now);
  void pumpBoards(long long now);
  void boardAnswer(int game, const HttpResponse& r, long long now);
  void pumpDownloads();
  long long computeNextDue() const;
};

std::string Client::Impl::server() const {
  std::string s = !envServer.empty() ? envServer : !settings.server.empty() ? settings.server : defaultServer;
  while (!s.empty() && (s.back() == '/' || s.back() == ' ')) s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  // Only the web's own schemes: the address is used as the start of every request's URL. An
  // address typed without one ("127.0.0.1:8080") is a web address.
  if (!s.empty() && s.find("://") == std::string::npos) s = "http://" + s;
  if (s.rfind("http://", 0) != 0 && s.rfind("https://", 0) != 0) return "";
  if (std::any_of(s.begin(), s.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; })) {
    return "";
  }
  return s;
}

// The rules this build plays game `game` under, from the demo it ships ("" when unknown).
const std::string& Client::Impl::rulesOf(int game) {
  static const std::string none;
  if (game < 1 || game > 26) return none;
  std::string& r = rules[game];
  if (r.empty()) {
    std::string demo;
    runs::Run run;
    std::string error;
    // Without its demo this build cannot say: the run then goes without, and the server judges
    // it by its own rules.
    if (readWhole(DataPath() + "demos/" + runs::LetterOfGame(game) + ".zxrun",
                  runs::kMaxRunBytes + runs::kMaxStartBytes + 4096, demo) &&
        runs::Decode(std::vector<uint8_t>(demo.begin(), demo.end()), "the demo", run, error)) {
      r = RulesFingerprint(game, demo);
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] world.txt
// ---------------------------------------------------------------------------------------------

void Client::Impl::loadSettings() {
  std::string text;
  if (folder.empty() || !readWhole(folder + "world.txt", kSettingsCap, text)) return;
  for (auto& [k, v] : parseLines(text)) {
    if (k == "share") {
      settings.share = v == "on";
    } else if (k == "asked") {
      settings.asked = v == "yes";
    } else if (k == "name") {
      settings.name = v;
    } else if (k == "server") {
      settings.server = v;
    } else if (k == "claimed") {
      claimed = v;
    } else if (k == "claimedat") {
      claimedAt = v;
    } else {
      otherLines.emplace_back(k, v);
    }
  }
}

bool Client::Impl::saveSettings() {
  if (folder.empty()) return false;
  // A value never spans lines: a newline in one would forge another setting.
  const auto clean = [](const std::string& v) {
    std::string out;
    for (const char c : v) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
  };
  std::string text = std::string("share=") + (settings.share ? "on" : "off") + "\n" +
                     "asked=" + (settings.asked ? "yes" : "no") + "\n" + "name=" + clean(settings.name) +
                     "\n" + "server=" + clean(settings.server) + "\n";
  if (!claimed.empty()) text += "claimed=" + clean(claimed) + "\nclaimedat=" + clean(claimedAt) + "\n";
  for (const auto& [k, v] : otherLines) text += k.empty() ? v + "\n" : k + "=" + v + "\n";
  std::string why;
  return writeAtomic(folder + "world.txt", text, why);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The outbox on disk
// ---------------------------------------------------------------------------------------------

void Client::Impl::loadOutbox() {
  if (folder.empty()) return;
  const std::string dir = outboxFolder();
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names, lineFiles;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.find(".tmp-") != std::string::npos) {
      // Left by a write that was cut off; one of another copy of the game still running is its own.
      const long pid = std::strtol(n.c_str() + n.find(".tmp-") + 5, nullptr, 10);
      const bool running = pid > 0 && pid <= 0x7fffffff &&
                           (pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
      if (!running) unlink((dir + n).c_str());
      continue;
    }
    if (n.size() > 6 && n.compare(n.size() - 6, 6, ".zxrun") == 0) names.push_back(n.substr(0, n.size() - 6));
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0)
      lineFiles.push_back(n.substr(0, n.size() - 4));
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : lineFiles) {
    // A line file whose run is gone has nothing left to send.
    if (!std::binary_search(names.begin(), names.end(), n)) unlink((dir + n + ".txt").c_str());
  }
  for (const std::string& n : names) {
    Entry e;
    e.name = n;
    std::string text;
    // A run without its line file (cut off between the two writes) starts afresh: it is never lost.
    if (readWhole(dir + n + ".txt", kSettingsCap, text)) {
      for (const auto& [k, v] : parseLines(text)) {
        if (k == "id") e.id = validId(v) ? v : "";
        if (k == "attempts") e.attempts = static_cast<int>(std::clamp(toNumber(v, 0), 0LL, 1000LL));
        if (k == "next") e.next = toNumber(v, 0);
        if (k == "state") {
          e.state = v == "sent"       ? Entry::State::kSent
                    : v == "accepted" ? Entry::State::kAccepted
                    : v == "refused"  ? Entry::State::kRefused
                                      : Entry::State::kWaiting;
        }
        if (k == "rank") e.rank = static_cast<int>(std::clamp(toNumber(v, 0), 0LL, 1000000000LL));
        if (k == "line") e.line = oneLine(v, kLineCap + 64);
        if (k == "shown") e.shown = v == "yes";
        if (k == "game") e.game = static_cast<int>(std::clamp(toNumber(v, 0), 0LL, 26LL));
        if (k == "score") e.score = toNumber(v, 0);
        if (k == "held") e.held = v;
        if (k == "tried") e.tried = v == "yes";
        if (k == "rules" && v.size() == 16 && validId(v)) e.rules = v;
      }
    }
    if (e.state == Entry::State::kSent && e.id.empty()) e.state = Entry::State::kWaiting;
    if (e.game == 0) {
      // The kept name tells the game and the score: "R-1234-...".
      e.game = runs::GameOfLetter(n.substr(0, 1));
      const size_t dash = n.find('-', 2);
      if (n.size() > 2 && n[1] == '-')
        e.score = toNumber(n.substr(2, dash == std::string::npos ? dash : dash - 2), 0);
    }
    if (e.shown) {
      removeEntry(e);  // its notice went out; only the removal was cut off
      continue;
    }
    // A wait under way at the last exit holds after a restart.
    if (e.attempts > 0) outboxGate = std::max(outboxGate, e.next);
    outbox.push_back(std::move(e));
  }
}

bool Client::Impl::saveEntry(const Entry& e, std::string* why) {
  const char* state = e.state == Entry::State::kSent       ? "sent"
                      : e.state == Entry::State::kAccepted ? "accepted"
                      : e.state == Entry::State::kRefused  ? "refused"
                                                           : "waiting";
  std::string text = "id=" + e.id + "\nattempts=" + std::to_string(e.attempts) +
                     "\nnext=" + std::to_string(e.next) + "\nstate=" + state +
                     "\nrank=" + std::to_string(e.rank) + "\nline=" + e.line +
                     "\nshown=" + (e.shown ? "yes" : "no") + "\ngame=" + std::to_string(e.game) +
                     "\nscore=" + std::to_string(e.score) + "\n";
  if (!e.held.empty()) text += "held=" + e.held + "\n";
  if (e.tried) text += "tried=yes\n";
  if (!e.rules.empty()) text += "rules=" + e.rules + "\n";
  std::string ignored;
  return writeAtomic(outboxFolder() + e.name + ".txt", text, why != nullptr ? *why : ignored);
}

void Client::Impl::removeEntry(const Entry& e) {
  // The run goes first: a line file left alone is cleared at the next start, a run never is.
  g_writes++;
  unlink((outboxFolder() + e.name + ".zxrun").c_str());
  unlink((outboxFolder() + e.name + ".txt").c_str());
  SyncFolderOf(outboxFolder() + "x");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Uploads and verdicts
// ---------------------------------------------------------------------------------------------

void Client::Impl::pumpOutbox(long long now) {
  if (outboxTicket != 0 || !active() || now < outboxGate) return;
  // The first name is claimed with an upload: nothing goes before the player has one.
  if (!ValidName(settings.name)) return;
  for (size_t i = 0; i < outbox.size(); i++) {
    const Entry& e = outbox[i];
    const bool open = e.state == Entry::State::kWaiting || e.state == Entry::State::kSent;
    if (!open || e.next > now) continue;
    if (e.state == Entry::State::kWaiting && !e.held.empty() && e.held == settings.name) continue;
    startOutbox(i, now);
    return;
  }
}

void Client::Impl::startOutbox(size_t index, long long now) {
  Entry& e = outbox[index];
  HttpRequest r;
  if (e.state == Entry::State::kSent) {
    r.method = "GET";
    r.url = server() + "/api/runs/" + e.id;
    r.maxBytes = kAnswerCap;
    uploading = false;
  } else {
    std::string body;
    if (!readWhole(outboxFolder() + e.name + ".zxrun", runs::kMaxRunBytes + runs::kMaxStartBytes + 4096,
                   body)) {
      // Removed or spoilt behind the game's back: it cannot be sent, and the player hears of it once.
      e.state = Entry::State::kRefused;
      e.line = runs::LetterOfGame(e.game) + "-" + std::to_string(e.score) +
               " was not sent: its copy in the outbox cannot be read";
      saveEntry(e);
      return;
    }
    if (key.empty() && !loadKey(folder, true, key)) {
      HttpResponse none;
      none.error = "no player key could be made";
      failed(e, none, now);
      return;
    }
    r.method = "POST";
    r.url = server() + "/api/runs";
    r.headers.emplace_back("Content-Type", "application/octet-stream");
    r.headers.emplace_back("Authorization", "Bearer " + key);
    nameSent = settings.name != claimed || claimedAt != server() ? settings.name : "";
    if (!nameSent.empty()) r.headers.emplace_back("X-Zandrolux-Name", nameSent);
    if (!e.rules.empty()) r.headers.emplace_back("X-Zandrolux-Rules", e.rules);
    r.body = std::move(body);
    r.timeoutMs = 60000;
    r.maxBytes = kAnswerCap;
    uploading = true;
  }
  outboxTicket = http->Start(std::move(r));
  outboxBusy = e.name;
  inFlight++;
}

void Client::Impl::failed(Entry& e, const HttpResponse& r, long long now) {
  e.attempts++;
  long long wait = backoffMs(e.attempts);
  const long long after = retryAfterMs(r);
  if (after >= 0) wait = std::max(wait, after);
  e.next = now + wait;
  // The server is away or busy: the rest of the outbox waits as long.
  outboxGate = e.next;
  saveEntry(e);
}

void Client::Impl::outboxAnswer(const HttpResponse& r, long long now) {
  const auto found =
      std::find_if(outbox.begin(), outbox.end(), [&](const Entry& x) { return x.name == outboxBusy; });
  if (found == outbox.end()) return;
  Entry& e = *found;
  const std::string label = runs::LetterOfGame(e.game) + "-" + std::to_string(e.score);
  if (uploading) {
    if (r.status >= 200 && r.status < 300) {
      json j;
      const std::string id = parseObject(r.body, j) ? stringField(j, "id", 64) : "";
      if (!validId(id)) {
        // Taken, but the answer is not one we can follow; a new try is told the run is there.
        e.tried = true;
        failed(e, r, now);
        return;
      }
      // The id is kept the moment it arrives: from now on the run is only ever asked about.
      e.id = id;
      e.state = Entry::State::kSent;
      e.attempts = 0;
      e.tried = false;
      e.held.clear();
      e.polls = 0;
      e.next = now + kFirstPollMs;
      saveEntry(e);
      if (!nameSent.empty() && nameSent == settings.name) {
        claimed = nameSent;
        claimedAt = server();
        saveSettings();
      }
      return;
    }
    if (retryable(r.status)) {
      if (r.status != 429) e.tried = true;
      failed(e, r, now);
      return;
    }
    const std::string line = errorLine(r);
    if (r.status == 409 && line == kAlreadyOnBoard && e.tried) {
      // An earlier upload of it arrived and only the answer was lost: the server keeps each run
      // once and names the copy, so this one is there, verdict unknown.
      e.state = Entry::State::kAccepted;
      e.rank = 0;
      e.line = label + " reached the world board";
      saveEntry(e);
      return;
    }
    if (r.status == 400 && line.find("needs a name") != std::string::npos && nameSent.empty()) {
      // The server has forgotten the player (its database was renewed): the name goes along now.
      claimed.clear();
      saveSettings();
      e.next = now;
      return;
    }
    const bool aboutName = line.find("belongs to another player") != std::string::npos ||
                           line.find("needs a name") != std::string::npos || line.rfind("a name is", 0) == 0;
    if (aboutName && (r.status == 409 || r.status == 400)) {
      // The run is fine; the name is not. It waits for the player to choose another.
      e.held = settings.name;
      e.attempts = 0;
      saveEntry(e);
      if (claimed == settings.name) claimed.clear();
      extraNotices.push_back(Notice{e.game, false, 0, line});
      return;
    }
    e.state = Entry::State::kRefused;
    e.line = label + " refused: " + line;
    saveEntry(e);
    return;
  }

  // A verdict asked for.
  if (r.status == 404) {
    // The server no longer knows the id (its database was renewed): the run goes again, soon
    // but never in a tight loop with a server that keeps forgetting.
    e.id.clear();
    e.state = Entry::State::kWaiting;
    e.attempts++;
    e.next = now + backoffMs(e.attempts);
    e.tried = true;
    saveEntry(e);
    return;
  }
  json j;
  if (r.status != 200 || !parseObject(r.body, j)) {
    failed(e, r, now);
    return;
  }
  e.attempts = 0;
  const std::string state = stringField(j, "state", 32);
  if (state == "accepted") {
    long long rank = 0;
    intField(j, "rank", rank);
    e.state = Entry::State::kAccepted;
    e.rank = rank >= 1 && rank <= 1000000000 ? static_cast<int>(rank) : 0;
    e.line = e.rank > 0 ? label + " accepted: " + ordinal(e.rank) + " in the world" : label + " accepted";
  } else if (state == "refused") {
    std::string reason = stringField(j, "reason", kLineCap);
    if (reason.empty()) reason = "no reason given";
    e.state = Entry::State::kRefused;
    e.line = label + " refused: " + reason;
  } else {
    // Queued or being checked: asked again, less often the longer it takes.
    e.polls++;
    long long wait = kFirstPollMs;
    for (int i = 1; i < e.polls && wait < kLongestPollMs; i++) wait *= 2;
    e.next = now + std::min(wait, kLongestPollMs);
    return;  // nothing worth a write
  }
  saveEntry(e);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Boards and run downloads
// ---------------------------------------------------------------------------------------------

void Client::Impl::pumpBoards(long long now) {
  const std::string base = server();
  if (base.empty()) return;
  for (int g = 1; g <= 26; g++) {
    BoardCache& b = boards[g];
    if (!b.wanted || b.ticket != 0 || now < b.gate) continue;
    if (b.lastTry >= 0 && now - b.lastTry < kBoardEveryMs) continue;
    HttpRequest r;
    r.url = base + "/api/boards/" + runs::LetterOfGame(g);
    // The player's own line comes with their key; a player who does not share is not made one.
    if (active() && (!key.empty() || loadKey(folder, false, key))) {
      r.headers.emplace_back("Authorization", "Bearer " + key);
    }
    if (!b.etag.empty()) r.headers.emplace_back("If-None-Match", b.etag);
    r.timeoutMs = 10000;
    r.maxBytes = kAnswerCap;
    b.ticket = http->Start(std::move(r));
    b.lastTry = now;
    b.wanted = false;
    inFlight++;
  }
}

void Client::Impl::boardAnswer(int game, const HttpResponse& r, long long now) {
  BoardCache& b = boards[game];
  const long long after = retryAfterMs(r);
  if (after >= 0) b.gate = now + after;
  if (r.status == 304 && b.okAt >= 0) {
    b.okAt = now;
    b.failed = false;
    return;
  }
  json j;
  if (r.status != 200 || !parseObject(r.body, j)) {
    b.failed = true;
    return;
  }
  const auto rows = j.find("rows");
  if (rows == j.end() || !rows->is_array()) {
    b.failed = true;
    return;
  }
  b.rows.clear();
  for (const json& row : *rows) {
    WorldRow w;
    if (b.rows.size() < 10 && readRow(row, w)) b.rows.push_back(std::move(w));
  }
  b.hasYou = false;
  b.yourRank = 0;
  const auto you = j.find("you");
  long long rank = 0;
  if (you != j.end() && readRow(*you, b.you) && intField(*you, "rank", rank) && rank >= 1 &&
      rank <= 1000000000) {
    b.hasYou = true;
    b.yourRank = static_cast<int>(rank);
  }
  const std::string etag = r.Header("etag");
  b.etag = etag.size() <= 128 ? oneLine(etag, 128) : "";
  b.okAt = now;
  b.failed = false;
}

void Client::Impl::pumpDownloads() {
  for (auto& [id, d] : downloads) {
    if (d.state != Download::kLoading || d.ticket != 0) continue;
    const std::string base = server();
    if (base.empty()) {
      d.state = Download::kFailed;
      d.error = "no world board server is set";
      continue;
    }
    HttpRequest r;
    r.url = base + "/api/runs/" + id + "/file";
    r.timeoutMs = 60000;
    r.maxBytes = kRunFileCap;
    d.ticket = http->Start(std::move(r));
    inFlight++;
  }
}

long long Client::Impl::computeNextDue() const {
  long long due = LLONG_MAX;
  if (active() && ValidName(settings.name)) {
    for (const Entry& e : outbox) {
      const bool open = e.state == Entry::State::kWaiting || e.state == Entry::State::kSent;
      if (!open || (e.state == Entry::State::kWaiting && !e.held.empty() && e.held == settings.name))
        continue;
      due = std::min(due, std::max(e.next, outboxGate));
    }
  }
  const bool hasServer = !server().empty();
  for (int g = 1; g <= 26 && hasServer; g++) {
    const BoardCache& b = boards[g];
    if (b.wanted) due = std::min(due, std::max(b.gate, b.lastTry < 0 ? 0 : b.lastTry + kBoardEveryMs));
  }
  return due;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Client
// ---------------------------------------------------------------------------------------------

Client::Client(std::string folder, std::unique_ptr<Http> http) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.folder = std::move(folder);
  m.http = http ? std::move(http) : MakeNoHttp();
  if (const char* env = std::getenv("ZANDROLUX_SERVER")) m.envServer = env;
  m.loadSettings();
  m.loadOutbox();
}

Client::~Client() = default;

const Settings& Client::GetSettings() const {
  return impl_->settings;
}

void Client::SetSettings(const Settings& settings) {
  Impl& m = *impl_;
  const bool otherServer = settings.server != m.settings.server;
  m.settings = settings;
  m.saveSettings();
  if (otherServer) {
    // Boards and downloads of another server say nothing about this one.
    for (auto& b : m.boards) {
      const bool wanted = b.wanted, busy = b.ticket != 0;
      const int ticket = b.ticket;
      b = Impl::BoardCache{};
      b.wanted = wanted || busy;
      b.ticket = ticket;
    }
    std::erase_if(m.downloads, [](const auto& d) { return d.second.ticket == 0; });
  }
  m.nextDue = 0;
}

std::string Client::Server() const {
  return impl_->server();
}

void Client::SetDefaultServer(const std::string& server) {
  Impl& m = *impl_;
  if (server == m.defaultServer) return;
  m.defaultServer = server;
  m.nextDue = 0;
}

bool Client::Active() const {
  return impl_->active();
}

bool Client::Share(const std::string& runPath, std::string& error) {
  Impl& m = *impl_;
  if (!m.active()) return true;
  std::string bytes;
  if (!readWhole(runPath, runs::kMaxRunBytes + runs::kMaxStartBytes + 4096, bytes)) {
    error = "cannot share the run " + oneLine(runPath, 256) + ": " + std::strerror(errno ? errno : EIO);
    return false;
  }
  runs::Run run;
  if (!runs::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), runPath, run, error)) return false;
  std::string name = runs::KeptName(run.claim);
  name.resize(name.size() - 6);  // without ".zxrun"
  for (const auto& e : m.outbox) {
    if (e.name == name) return true;  // already waiting there
  }
  const std::string dir = m.outboxFolder();
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot keep the run for the world board: the folder " + dir + " cannot be made (" +
            std::strerror(errno) + ")";
    return false;
  }
  std::string why;
  Impl::Entry e;
  e.name = name;
  e.game = run.claim.game;
  e.score = run.claim.score;
  e.rules = m.rulesOf(e.game);
  // The run first, then its line file: a run without one is still sent after a crash.
  if (!writeAtomic(dir + name + ".zxrun", bytes, why) || !m.saveEntry(e, &why)) {
    unlink((dir + name + ".zxrun").c_str());
    error = "cannot keep the run for the world board in " + dir + ": " + why;
    return false;
  }
  m.outbox.push_back(std::move(e));
  m.nextDue = 0;
  return true;
}

int Client::Waiting() const {
  int n = 0;
  for (const auto& e : impl_->outbox) {
    n += e.state == Impl::Entry::State::kWaiting || e.state == Impl::Entry::State::kSent;
  }
  return n;
}

void Client::Pump(long long nowMs) {
  Impl& m = *impl_;
  if (m.inFlight == 0 && nowMs < m.nextDue) return;
  if (m.firstPump) {
    // Waits read back from the outbox were set by a clock that may have been wrong: none lasts
    // longer than the longest a server may ask for.
    m.firstPump = false;
    m.outboxGate = std::min(m.outboxGate, nowMs + kLongestRetryAfterMs);
    for (auto& e : m.outbox) e.next = std::min(e.next, nowMs + kLongestRetryAfterMs);
  }

  // Answers first.
  HttpResponse r;
  if (m.outboxTicket != 0 && m.http->Poll(m.outboxTicket, r)) {
    m.outboxTicket = 0;
    m.inFlight--;
    m.outboxAnswer(r, nowMs);
  }
  for (int g = 1; g <= 26; g++) {
    Impl::BoardCache& b = m.boards[g];
    if (b.ticket != 0 && m.http->Poll(b.ticket, r)) {
      b.ticket = 0;
      m.inFlight--;
      m.boardAnswer(g, r, nowMs);
    }
  }
  for (auto& [id, d] : m.downloads) {
    if (d.ticket == 0 || !m.http->Poll(d.ticket, r)) continue;
    d.ticket = 0;
    m.inFlight--;
    if (r.status == 200 && r.body.size() <= kRunFileCap) {
      d.state = Download::kReady;
      d.bytes.assign(r.body.begin(), r.body.end());
    } else {
      d.state = Download::kFailed;
      d.error = r.status == 0     ? "the world board cannot be reached (" + oneLine(r.error, kLineCap) + ")"
                : r.status == 200 ? "the run from the world board is larger than a run can be"
                                  : "the world board has no such run (" + errorLine(r) + ")";
    }
  }

  // Then what falls due.
  m.pumpOutbox(nowMs);
  m.pumpBoards(nowMs);
  m.pumpDownloads();
  m.nextDue = m.computeNextDue();
}

void Client::RetryNow() {
  Impl& m = *impl_;
  for (Impl::Entry& e : m.outbox) {
    if (e.state == Impl::Entry::State::kWaiting || e.state == Impl::Entry::State::kSent) e.next = 0;
  }
  m.outboxGate = 0;
  m.nextDue = 0;
}

void Client::WantBoard(int game) {
  if (game < 1 || game > 26) return;
  Impl& m = *impl_;
  Impl::BoardCache& b = m.boards[game];
  if (!b.wanted) {
    b.wanted = true;
    m.nextDue = 0;
  }
}

WorldBoard Client::Board(int game, long long nowMs) const {
  WorldBoard w;
  if (game < 1 || game > 26) return w;
  const Impl::BoardCache& b = impl_->boards[game];
  w.rows = b.rows;
  w.hasYou = b.hasYou;
  w.you = b.you;
  w.yourRank = b.yourRank;
  w.ageMs = b.okAt >= 0 ? std::max(0LL, nowMs - b.okAt) : -1;
  if (b.failed) {
    w.state = WorldBoard::State::kUnreachable;
  } else if (b.okAt >= 0) {
    w.state = WorldBoard::State::kShown;
  } else if (b.ticket != 0 || b.wanted) {
    w.state = WorldBoard::State::kLoading;
  }
  return w;
}

void Client::WantRunFile(const std::string& id) {
  Impl& m = *impl_;
  auto it = m.downloads.find(id);
  if (it != m.downloads.end() && it->second.state != Download::kFailed) return;
  // Only the last few downloads are kept: a run is played once it has arrived.
  while (m.downloads.size() >= kDownloadsKept) {
    auto oldest = m.downloads.end();
    for (auto d = m.downloads.begin(); d != m.downloads.end(); ++d) {
      if (d->second.ticket == 0 && d->first != id &&
          (oldest == m.downloads.end() || d->second.order < oldest->second.order)) {
        oldest = d;
      }
    }
    if (oldest == m.downloads.end()) break;
    m.downloads.erase(oldest);
  }
  Impl::RunDownload& d = m.downloads[id];
  d = Impl::RunDownload{};
  d.order = ++m.downloadOrder;
  if (!validId(id)) {
    d.state = Download::kFailed;
    d.error = "that is not a run of the world board";
  }
  m.nextDue = 0;
}

Client::Download Client::RunFile(const std::string& id, std::vector<uint8_t>& bytes,
                                 std::string& error) const {
  const auto it = impl_->downloads.find(id);
  if (it == impl_->downloads.end()) return Download::kNone;
  const Impl::RunDownload& d = it->second;
  if (d.state == Download::kReady) bytes = d.bytes;
  if (d.state == Download::kFailed) error = d.error;
  return d.state;
}

long long Client::Writes() const {
  return g_writes;
}

std::vector<Notice> Client::TakeNotices() {
  Impl& m = *impl_;
  std::vector<Notice> out = std::move(m.extraNotices);
  m.extraNotices.clear();
  for (size_t i = 0; i < m.outbox.size();) {
    Impl::Entry& e = m.outbox[i];
    const bool settled = e.state == Impl::Entry::State::kAccepted || e.state == Impl::Entry::State::kRefused;
    if (!settled || (m.outboxTicket != 0 && m.outboxBusy == e.name)) {
      i++;
      continue;
    }
    out.push_back(Notice{e.game, e.state == Impl::Entry::State::kAccepted, e.rank, e.line});
    e.shown = true;
    m.removeEntry(e);
    struct stat st {};
    if (lstat((m.outboxFolder() + e.name + ".txt").c_str(), &st) == 0)
      m.saveEntry(e);  // not removed: never again
    m.outbox.erase(m.outbox.begin() + static_cast<long>(i));
  }
  return out;
}

}  // namespace online
