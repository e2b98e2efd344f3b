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

// The whole file, or "" when there is none or it cannot be read.
std::string ReadStateFile(const std::string& path);
