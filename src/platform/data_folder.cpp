#include "platform/data_folder.h"

#include <filesystem>
#include <system_error>

namespace zxdata {
namespace {

std::string AsFolder(const std::filesystem::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.empty()) s = "./";
  if (s.back() != '/') s += '/';
  return s;
}

bool HoldsData(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder + kMarkerFile, ec);
}

}  // namespace

Search FindDataFolder(const std::string& exeDir, const char* overrideDir,
                      const std::string& installRelative) {
  Search s;
  if (overrideDir != nullptr) {
    s.tried.push_back(AsFolder(*overrideDir ? overrideDir : "."));
  } else {
    const std::filesystem::path exe(exeDir.empty() ? "." : exeDir);
    s.tried.push_back(AsFolder(exe / "data"));
    s.tried.push_back(AsFolder(exe / installRelative));
  }
  for (const std::string& folder : s.tried) {
    if (HoldsData(folder)) {
      s.found = folder;
      break;
    }
  }
  return s;
}

std::string DescribeMissing(const Search& search, bool fromOverride) {
  std::string line = "cannot find the game's data: looked in ";
  for (size_t i = 0; i < search.tried.size(); ++i) {
    if (i > 0) line += i + 1 == search.tried.size() ? " and " : ", ";
    line += search.tried[i];
  }
  if (fromOverride) line += " (named by ZANDROLUX_DATA)";
  line += search.tried.size() == 1 ? ", which does not hold " : ", and neither holds ";
  line += kMarkerFile;
  return line;
}

}  // namespace zxdata
