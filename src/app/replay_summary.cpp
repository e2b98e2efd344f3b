// Final scores and the state fingerprint after a replay. Saving first puts the scores of the
// game just played into the state string, as quitting at this point would.
#include "app/replay_summary.h"

#include "platform/replay.h"

std::string ReplaySummary(c_MyApp& app) {
  app.p_Save();
  std::string out;
  if (app.m_Game >= 1 && app.m_Game <= 26) {
    out += "game ";
    out += static_cast<char>('A' + app.m_Game - 1);
    out += " score " + std::to_string(app.m_Score) + "\n";
  } else {
    out += "no game played\n";
  }
  out += "state " + replay::HashText(LoadState()) + "\n";
  return out;
}
