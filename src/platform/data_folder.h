// Where the game's data files (art, sound, font, icons) are found. The search is separate from
// DataPath() so tests can run it against folders of their own.
#pragma once

#include <string>
#include <vector>

namespace zxdata {

// A folder holds the game's data when this file, which every build generates, is in it.
inline constexpr const char* kMarkerFile = "fonts/shadow_editundo.png";

struct Search {
  std::string found;               // the folder holding the data, with a trailing '/'; empty if none
  std::vector<std::string> tried;  // every folder looked in, in order, with trailing '/'
};

// Looks in `overrideDir` alone when it is given (the ZANDROLUX_DATA variable); otherwise in data/
// beside the executable (a build tree), then in `installRelative` from the executable's folder
// (an installed game, e.g. "../share/zandrolux"). Paths are normalised, so the tried list reads well.
Search FindDataFolder(const std::string& exeDir, const char* overrideDir, const std::string& installRelative);

// One line for the player when the search found nothing, naming each folder looked in.
std::string DescribeMissing(const Search& search, bool fromOverride);

// Every file the loader reads from a data folder at start-up, at each art level (base, "-hd" and
// "-hd2" images; the window's size picks the level and may change it at any time), and the
// shared sounds.
std::vector<std::string> StartUpFiles();

// Checks `folder` (with its trailing '/') before anything is loaded from it: every start-up file
// is a plain file, each image a whole PNG (not cut off) and each sound a WAV file, and so is every
// other sound of the sfx/ folder. "" when all is well, else one line naming the first file that is
// missing or damaged.
std::string CheckFiles(const std::string& folder);

}  // namespace zxdata
