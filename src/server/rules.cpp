#include <fstream>
#include <iterator>
#include <vector>

#include "app/runs.h"
#include "online/rules.h"
#include "server/api.h"

namespace zxserver {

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
    // The game computes the same fingerprint for the runs it sends (online/rules.h), where each
    // game's revision number is bumped by hand when its behaviour changes unseen by its demo.
    known.rules[static_cast<size_t>(g - 1)] = online::RulesFingerprint(g, bytes);
  }
  return known;
}

}  // namespace zxserver
