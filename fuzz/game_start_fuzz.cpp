// Fuzz target: the game-start text a run carries. Any text is applied without harm; one that
// applies gives fields whose text applies again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/world.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static c_MyApp* app = [] {
    headless::Reset();
    return new c_MyApp();
  }();
  static const std::string fresh = world::GameStartText(*app);
  std::string error;
  world::ApplyGameStartText(*app, fresh, error);
  if (world::ApplyGameStartText(*app, std::string(reinterpret_cast<const char*>(data), size), error)) {
    const std::string text = world::GameStartText(*app);
    if (!world::ApplyGameStartText(*app, text, error)) std::abort();
    if (world::GameStartText(*app) != text) std::abort();
  }
  return 0;
}
