// The run check: a fresh headless game plays a run from its start to its game over, and the run
// is reproduced only when it ends on what it claims.
#pragma once

#include <string>

namespace runcheck {

struct Limits {
  long long maxUpdates = 0;  // 0 = no limit
};

struct Verdict {
  bool reproduced = false;
  int score = 0;
  std::string line;  // one line: why, in the words the command-line checker prints
};

Verdict CheckFile(const std::string& path, const Limits& limits = {});
Verdict CheckBytes(const std::string& bytes, const Limits& limits = {});

}  // namespace runcheck
