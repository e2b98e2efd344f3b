// A folder of a test's own under /tmp, made before the test and removed with all it holds after it.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testfiles {

inline std::string MakeTempFolder(const char* prefix) {
  std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) return std::string();
  return tmpl;
}

// Removes a folder and everything below it (links are removed, never followed).
inline void RemoveTree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      const std::string p = path + "/" + n;
      struct stat st {};
      if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        RemoveTree(p);
      } else {
        unlink(p.c_str());
      }
    }
    closedir(d);
  }
  rmdir(path.c_str());
}

// A test fixture holding `dir`, a fresh folder for each test.
class TempFolderTest : public ::testing::Test {
 protected:
  explicit TempFolderTest(const char* prefix = "zx-test") : prefix_(prefix) {}
  std::string dir;
  void SetUp() override {
    dir = MakeTempFolder(prefix_);
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { RemoveTree(dir); }

 private:
  const char* prefix_;
};

}  // namespace testfiles
