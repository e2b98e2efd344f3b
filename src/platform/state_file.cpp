// Reading and writing the state file with plain POSIX calls.
// A save goes to a temporary file in the same folder, is flushed, renamed over the old file, and the
// folder is flushed too: a rename alone can be lost in a power cut.
#include "platform/state_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework.h"
#include "platform/replay.h"

namespace {

// mkdir -p; true when the folder exists afterwards, else false with errno telling why.
bool makeFolders(const std::string& dir) {
  if (dir.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string part;
  part.reserve(dir.size());
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || (dir[i] == '/' && i > 0)) {
      if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (i < dir.size()) part += dir[i];
  }
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string StateFilePath() {
  std::string base;
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      const passwd* pw = getpwuid(getuid());
      home = (pw != nullptr) ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return "";
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/zandrolux";
  makeFolders(dir);
  return dir + "/state";
}

std::string WriteTemporaryBeside(const std::string& path, const std::string& bytes) {
  // One temporary name per process and save, so two running copies never write into the same file.
  static std::atomic<unsigned> counter{0};
  const std::string tmp = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "";
  bool ok = writeAll(fd, bytes.data(), bytes.size());
  while (ok && fsync(fd) != 0) {
    if (errno != EINTR) ok = false;
  }
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    errno = saved;
    return "";
  }
  return tmp;
}

bool SyncFolderOf(const std::string& path) {
  const int fd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

bool WriteStateFile(const std::string& path, const std::string& s) {
  if (path.empty()) return false;
  const std::string tmp = WriteTemporaryBeside(path, s);
  if (tmp.empty()) return false;
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return SyncFolderOf(path);
}

StateFileRead ReadStateFile(const std::string& path, std::string& out) {
  out.clear();
  if (path.empty()) return StateFileRead::kMissing;
  // Non-blocking, so a pipe or device left at the path cannot hang the start-up.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? StateFileRead::kMissing : StateFileRead::kUnreadable;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kStateFileCap;
  char buf[4096];
  while (ok) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else if (n == 0) {
      break;
    } else if (static_cast<long long>(out.size()) + n > kStateFileCap) {
      ok = false;  // it grew while being read
    } else {
      out.append(buf, static_cast<size_t>(n));
    }
  }
  close(fd);
  if (ok) return StateFileRead::kRead;
  out.clear();
  return StateFileRead::kUnreadable;
}

std::string ReadStateFile(const std::string& path) {
  std::string out;
  ReadStateFile(path, out);
  return out;
}

namespace {

// Temporary files are named "<state>.tmp-<pid>-<n>" by WriteStateFile.
void removeLeftoverTemporaries(const std::string& path) {
  const std::string dir = folderOf(path);
  const size_t slash = path.find_last_of('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // Another copy of the game may be saving right now: its file is not a leftover.
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && pid != getpid() && pid <= 0x7fffffff &&
        (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) {
      continue;
    }
    unlink((dir + "/" + name).c_str());
  }
  closedir(d);
}

bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Renames `path` to a free "<path>.unreadable-<stamp>[-n]"; the new name, or "" on failure.
std::string moveAside(const std::string& path, const std::string& stamp) {
  const std::string base = path + ".unreadable-" + stamp;
  for (int n = 1; n <= 99; n++) {
    const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (exists(aside)) continue;
    if (rename(path.c_str(), aside.c_str()) != 0) return "";
    SyncFolderOf(path);
    return aside;
  }
  return "";
}

}  // namespace

bool LooksLikeStateString(const std::string& s) {
  // "|"-terminated decimal fields; blanks around a field (an editor's newline) do no harm.
  size_t i = 0;
  auto blanks = [&] {
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) i++;
  };
  for (;;) {
    blanks();
    if (i == s.size()) return true;
    if (s[i] == '+' || s[i] == '-') i++;
    const size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') i++;
    if (i == digits) return false;
    blanks();
    if (i == s.size() || s[i] != '|') return false;
    i++;
  }
}

StateFileStart StartStateFile(const std::string& path, const std::string& stamp) {
  StateFileStart start;
  if (path.empty()) return start;
  const std::string folder = folderOf(path);
  if (!makeFolders(folder)) {
    start.savesAllowed = false;
    start.message = "The save folder " + folder + " cannot be made (" + std::strerror(errno) +
                    "); the game starts with fresh settings and scores and will save nothing in this run.";
    return start;
  }
  removeLeftoverTemporaries(path);
  const StateFileRead read = ReadStateFile(path, start.state);
  if (read == StateFileRead::kMissing) return start;
  // An empty file (or blanks alone) is a fresh start; anything else must be a state, or it is the
  // player's and is kept rather than overwritten at the first save.
  if (read == StateFileRead::kRead && LooksLikeStateString(start.state)) return start;
  const char* what = read == StateFileRead::kRead ? " does not hold a saved state of this game" : " could not be read";
  start.state.clear();

  const std::string aside = moveAside(path, stamp);
  if (!aside.empty()) {
    start.message = "The saved state " + path + what + "; it was moved to " + aside +
                    " and the game starts with fresh settings and scores.";
  } else {
    start.savesAllowed = false;
    start.message = "The saved state " + path + what +
                    " and could not be moved aside; the game starts with fresh settings and scores "
                    "and will save nothing in this run.";
  }
  return start;
}

std::string StateFileStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

namespace savedstate {
namespace {

bool g_savesOff = false;  // the state file could not be read nor moved aside: never overwrite it
bool g_saveFailureReported = false;

}  // namespace

std::string Load() {
  const std::string path = StateFilePath();
  if (path.empty()) return std::string();
  StateFileStart start = StartStateFile(path, StateFileStamp());
  if (!start.message.empty()) Print(start.message);
  g_savesOff = !start.savesAllowed;
  replay::NoteLoadedState(start.state);
  return start.state;
}

bool Save(const std::string& state) {
  if (g_savesOff) return false;  // start-up has said so once already
  const std::string path = StateFilePath();
  if (!path.empty() && WriteStateFile(path, state)) return true;
  if (!g_saveFailureReported) {
    g_saveFailureReported = true;
    Print(path.empty() ? "could not save the game: no home folder is known"
                       : "could not save the game to " + path);
  }
  return false;
}

bool SavesOff() { return g_savesOff; }

std::string Folder() {
  const std::string path = StateFilePath();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string RunsFolder() {
  const std::string save = Folder();
  if (save.empty()) return save;
  const std::string folder = save + "runs/";
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return folder;
}

}  // namespace savedstate
