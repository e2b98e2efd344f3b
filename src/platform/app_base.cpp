// The application registration and the data folder lookup, shared by both backends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/data_folder.h"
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

// The build sets this from its install folders (bin and data may be laid out differently).
#ifndef ZX_INSTALL_DATA_FROM_BIN
#define ZX_INSTALL_DATA_FROM_BIN "../share/zandrolux"
#endif

namespace {

const zxdata::Search& DataSearch() {
  static const zxdata::Search search = [] {
    std::string exeDir;
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
      const std::string exe(buf, static_cast<size_t>(n));
      exeDir = exe.substr(0, exe.rfind('/') + 1);
    }
    return zxdata::FindDataFolder(exeDir, std::getenv("ZANDROLUX_DATA"), ZX_INSTALL_DATA_FROM_BIN);
  }();
  return search;
}

}  // namespace

std::string DataPath() {
  const zxdata::Search& search = DataSearch();
  return search.found.empty() ? search.tried.front() : search.found;
}

std::string DataProblem() {
  const zxdata::Search& search = DataSearch();
#ifndef __EMSCRIPTEN__  // the page's files arrive with it, checked by the browser build
  if (!search.found.empty()) return zxdata::CheckFiles(search.found);
#else
  if (!search.found.empty()) return "";
#endif
  return zxdata::DescribeMissing(search, std::getenv("ZANDROLUX_DATA") != nullptr);
}
