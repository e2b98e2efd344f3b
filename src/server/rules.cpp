#include <fstream>
#include <iterator>
#include <vector>

#include "app/runs.h"
#include "server/api.h"

namespace zxserver {

namespace {

// Bump a game's number when its behaviour changes in a way its demo does not show: runs recorded
// under the old rules are then refused with a line asking to update, and its boards start afresh.
constexpr int kRulesRevision[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

KnownRuns LoadKnownRuns(const std::string& demoFolder, std::string& warnings) {
  KnownRuns known;
  for (int g = 1; g <= 26; g++) {
    const std::string letter = runs::LetterOfGame(g);
    const std::string path = demoFolder + "/" + letter + ".zxrun";
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    runs::Run run;
    std::string error;
    if (bytes.empty() || !runs::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), path, run, error)) {
      warnings += "no demo of game " + letter + " at " + path + ": its rules are known by their revision only\n";
      bytes.clear();
    } else {
      known.demoTapes.insert(TapeHash(std::string(run.tape.begin(), run.tape.end())));
    }
    known.rules[static_cast<size_t>(g - 1)] =
        HashHex("zandrolux rules\n" + letter + "\n" + std::to_string(kRulesRevision[g - 1]) + "\n" + bytes, 8);
  }
  return known;
}

}  // namespace zxserver
