// The saved state lives in one small text file under the user's data folder.
// Plain POSIX, no window system: the real backend's SaveState/LoadState call these.
// A save is atomic and durable: after a crash or power cut the file holds either the old or the
// new state, never a mix and never nothing.
#pragma once

#include <string>

// $XDG_DATA_HOME/zandrolux/state, or ~/.local/share/zandrolux/state when XDG_DATA_HOME is unset,
// empty or not absolute. Creates the folder (and its parents) when missing. Returns "" when no
// usable home folder is known.
std::string StateFilePath();

// Writes `s` to a temporary file beside `path`, flushes it to disk, renames it over `path` and
// flushes the folder. Returns false (leaving any old file untouched) on any failure.
bool WriteStateFile(const std::string& path, const std::string& s);

// The steps of that save, for the other small files kept in the save folder: a temporary file beside
// `path` holding `bytes`, flushed to disk, whose name is returned ("" with errno set on failure, and no
// file left); and flushing the folder `path` is in once a file has been renamed into place.
std::string WriteTemporaryBeside(const std::string& path, const std::string& bytes);
bool SyncFolderOf(const std::string& path);

// A full state is a few kilobytes; a file beyond this is not ours to read whole.
constexpr long long kStateFileCap = 1 << 20;

enum class StateFileRead { kMissing, kRead, kUnreadable };

// Reads the whole file into `out` (left empty unless kRead). kUnreadable covers a read error, no
// permission, something other than a plain file at `path`, and a file larger than kStateFileCap.
StateFileRead ReadStateFile(const std::string& path, std::string& out);

// The whole file, or "" when there is none or it cannot be read.
std::string ReadStateFile(const std::string& path);

// What a run learns from the state file at start-up.
struct StateFileStart {
  std::string state;         // the saved string, "" when there is none or it could not be read
  bool savesAllowed = true;  // false: an unreadable file is still in place, so this run must not save
  std::string message;       // one console line when something went wrong, else empty
};

// Whether `s` is shaped as a saved state: "|"-terminated decimal fields (blanks alone, or nothing,
// count as a fresh start). Its checksums are the loader's to judge.
bool LooksLikeStateString(const std::string& s);

// Start-up: makes the save folder when missing (no folder: nothing is saved in this run), removes
// temporary files left by saves that were cut off (those of copies still running are left alone),
// then reads the state. A file that exists but cannot be read, or does not hold a state, is never
// overwritten: it is moved aside to `<path>.unreadable-<stamp>` (with "-2", "-3"... if that name is
// taken), and when even that fails the run is told not to save.
StateFileStart StartStateFile(const std::string& path, const std::string& stamp);

// The local time as YYYYMMDD-HHMMSS, for the name of a file moved aside.
std::string StateFileStamp();

// The saved state as the real backends (the desktop window and the browser page) keep it: the
// file at StateFilePath, read once at start-up, and a failure to save told once.
namespace savedstate {

// LoadState: reads the file (moving aside one that is not a state), tells what went wrong on the
// console, and notes the state for recordings. "" when there is none.
std::string Load();

// SaveState: true when the file was written. Nothing is written once start-up found the file
// unreadable and could not move it aside.
bool Save(const std::string& state);

// Start-up found the file unreadable and could not move it aside: nothing beside it is written.
bool SavesOff();

// The folder the state file lives in, with its final '/'; "" when no home folder is known.
std::string Folder();

// RunsFolder: "runs/" beside the state file, made when missing; "" when there is none.
std::string RunsFolder();

}  // namespace savedstate
