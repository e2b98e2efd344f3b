// Fuzz target: the state string loader. Any string loads without harm, and what it loads saves to
// a string that loads back to the same settings, badges and scores (and saves the same again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace {

// The defaults a fresh start sets before it loads.
void Defaults(c_MyApp& app) {
  app.m_Settings.fill(0);
  app.m_Settings[5] = 1;
  app.m_Badges.fill(false);
  app.m_Records.fill(0);
}

struct Loaded {
  int settings[25];
  bool badges[256];
  int records[520];
};

Loaded Load(c_MyApp& app, const std::string& state) {
  Defaults(app);
  headless::SetState(state);
  app.p_Load();
  headless::PrintLog().clear();
  Loaded out{};
  for (int i = 0; i < 25; i++) out.settings[i] = app.m_Settings[i];
  for (int i = 0; i < 256; i++) out.badges[i] = app.m_Badges[i];
  for (int i = 0; i < 520; i++) out.records[i] = app.m_Records[i];
  return out;
}

std::string Save(c_MyApp& app) {
  app.p_Save();
  headless::PrintLog().clear();
  return headless::State();
}

bool Same(const Loaded& a, const Loaded& b) {
  for (int i = 0; i < 25; i++) {
    if (a.settings[i] != b.settings[i]) return false;
  }
  for (int i = 0; i < 256; i++) {
    if (a.badges[i] != b.badges[i]) return false;
  }
  for (int i = 0; i < 520; i++) {
    if (a.records[i] != b.records[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static c_MyApp* app = [] {
    headless::Reset();
    return new c_MyApp();
  }();
  const Loaded first = Load(*app, std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = Save(*app);
  const Loaded again = Load(*app, saved);
  if (!Same(first, again)) std::abort();
  if (Save(*app) != saved) std::abort();
  return 0;
}
