// zandrolux_demos: makes the demo run of every game at build time, by playing each game headless
// with its pilot and keeping what the game's own recorder wrote down. A few seeds are tried per
// game; the demo is the best-scoring one that ends in a game over within the time a demo may
// take. Everything is fixed (seeds, clock, date, window), so a build always makes the same demos.
//
//   zandrolux_demos --out DIR [--games ABC] [--attempts N]   writes DIR/<letter>.zxrun
//                   [--plan FILE]                            plays only the attempt the plan names
//                   [--strict]                               fails when a game makes no demo
//   zandrolux_demos --try [--games ABC] [--attempts N]       only reports how each attempt went
//
// The plan (tools/demos/plan.txt) names the attempt chosen for each game ("H 3"), so a build plays
// one attempt a game, which keeps the sanitizer build quick; `--try` finds a new one when a change
// to a game spoils its demo.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/runs.h"
#include "demos/demo_play.h"
#include "platform/headless/headless.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zandrolux_demos (--out DIR | --try) [--games LETTERS] [--attempts N] [--plan FILE] "
               "[--strict]\n");
  return 2;
}

// "H 3" lines: the attempt to play for each game; "#" starts a comment line.
bool ReadPlan(const std::string& path, std::map<char, int>& plan) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    char letter = 0;
    int attempt = 0;
    if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), " %c %d", &letter, &attempt) == 2) {
      plan[letter] = attempt;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  bool onlyTry = false, strict = false;
  std::map<char, int> plan;
  int attempts = 6;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--plan") == 0 && i + 1 < argc) {
      if (!ReadPlan(argv[++i], plan)) {
        std::fprintf(stderr, "zandrolux_demos: cannot read the plan %s\n", argv[i]);
        return 1;
      }
    } else if (std::strcmp(argv[i], "--strict") == 0) {
      strict = true;
    } else if (std::strcmp(argv[i], "--try") == 0) {
      onlyTry = true;
    } else if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc) {
      letters = argv[++i];
    } else if (std::strcmp(argv[i], "--attempts") == 0 && i + 1 < argc) {
      attempts = std::atoi(argv[++i]);
    } else {
      return usage();
    }
  }
  if ((out.empty() && !onlyTry) || attempts < 1) return usage();

  int failures = 0;
  for (char letter : letters) {
    const int game = runs::GameOfLetter(std::string(1, letter));
    if (game == 0) return usage();
    demos::Attempt best;
    int bestIndex = -1;
    const auto planned = plan.find(letter);
    const int first = planned != plan.end() ? planned->second : 0;
    const int last = planned != plan.end() ? planned->second : attempts - 1;
    for (int a = first; a <= last; a++) {
      const demos::Attempt attempt = demos::PlayAttempt(game, a);
      if (onlyTry) {
        std::printf("%c attempt %d: score %d, %s after %.1f s\n", letter, a, attempt.score,
                    attempt.over ? "game over" : "still playing", attempt.updates / 60.0);
      }
      if (bestIndex < 0 || demos::Better(attempt, best)) {
        best = attempt;
        bestIndex = a;
      }
    }
    if (!demos::Acceptable(best)) {
      std::fprintf(stderr, "zandrolux_demos: no attempt at game %c made a demo (scores, and ends within %d s)\n",
                   letter, demos::kMaxSeconds);
      failures++;
      continue;
    }
    std::printf("%c demo: attempt %d, score %d in %.1f s\n", letter, bestIndex, best.score, best.updates / 60.0);
    if (onlyTry) continue;
    std::string error;
    const std::string path = out + "/" + std::string(1, letter) + ".zxrun";
    if (!runs::WriteFile(path, best.run, error)) {
      std::fprintf(stderr, "zandrolux_demos: %s\n", error.c_str());
      return 1;
    }
  }
  return failures == 0 || !strict ? 0 : 1;
}
