// Runs: one game, from its start to its game over, as a file that can be watched and checked.
//
// The file is text up to its tape:
//   zandrolux-run 1
//   game R
//   score 1234
//   played 2026-12-17 14:03:09
//   by you                      ("you" for the player's own runs, "demo" for the shipped ones)
//   seed 5551212
//   start 2113                  (bytes of the start state that follow, "name value..." lines)
//   ...
//   tape 9120                   (bytes of the recorded callbacks that follow, a replay recording)
//   ...
//   check 0123456789abcdef      (fingerprint of everything above this line)
// so a damaged, cut or foreign file is refused before anything of it is played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runs {

constexpr size_t kMaxRunBytes = size_t{64} << 20;    // an hour of play is well under a megabyte
constexpr size_t kMaxStartBytes = size_t{1} << 20;

struct Claim {
  int game = 0;            // 1..26
  int score = 0;
  int date[6] = {};        // when it was played: year, month, day, hour, minute, second
  std::string by = "you";  // "you" or "demo"
};

struct Run {
  Claim claim;
  int seed = 0;               // the random generator as the game started
  std::string start;          // the application's state as the game started (see app/world.h)
  std::vector<uint8_t> tape;  // every callback of the game, as a replay recording
};

// Whether the file starts as a run does (a replay recording of a whole session does not).
bool LooksLikeRun(const std::string& path);

std::vector<uint8_t> Encode(const Run& run);
// False with one line in `error` naming what is wrong ("is cut off", "is damaged: ...",
// "is not a zandrolux run").
bool Decode(const std::vector<uint8_t>& bytes, const std::string& name, Run& out, std::string& error);

bool ReadFile(const std::string& path, Run& out, std::string& error);
// Atomic: a crash leaves the old file or the new one, never half of one.
bool WriteFile(const std::string& path, const Run& run, std::string& error);

// "R" -> 18 and back; 0 / "" for anything else.
int GameOfLetter(const std::string& letter);
std::string LetterOfGame(int game);
// "17 Dec 2026"
std::string DateText(const int date[6]);

// ---------------------------------------------------------------------------------------------
// [SECTION] The player's kept runs: <save folder>/runs/<letter>-<score>-<stamp>.zxrun
// ---------------------------------------------------------------------------------------------

struct Kept {
  std::string path;
  int score = 0;
};

// The kept runs of a game, best score first (the older first among equal scores, as in the table).
std::vector<Kept> ListKept(const std::string& folder, int game);
// Files the game's best-ten table no longer holds a score for go: for each score, as many files
// are kept as the table has entries of it.
void Prune(const std::string& folder, int game, const int table[10]);
// The file name a new run of `claim` gets.
std::string KeptName(const Claim& claim);

}  // namespace runs
