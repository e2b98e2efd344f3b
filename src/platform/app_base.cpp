// The application registration and the data folder lookup, shared by both backends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/framework.h"

namespace {
c_App* g_app = nullptr;
}

c_App::c_App() {
  if (g_app != nullptr) {
    std::fprintf(stderr, "App has already been created\n");
    std::abort();
  }
  g_app = this;
}

c_App::~c_App() {
  if (g_app == this) g_app = nullptr;
}

c_App* CurrentApp() { return g_app; }

std::string DataPath() {
  // data/ lives beside the executable, whatever the working folder is.
  static std::string cached;
  if (!cached.empty()) return cached;
  if (const char* env = std::getenv("ZANDROLUX_DATA")) {
    cached = env;
    if (cached.empty() || cached.back() != '/') cached += '/';
    return cached;
  }
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    std::string exe(buf);
    cached = exe.substr(0, exe.rfind('/') + 1) + "data/";
  } else {
    cached = "data/";
  }
  return cached;
}
