// Build step: zx_sheets OUTDIR FRAGMENT.svg... writes OUTDIR/sprt_0.svg .. sprt_5.svg.
// A sheet file is rewritten only when its text changes, so unchanged sheets are not re-rendered.
// Any fault in a fragment (duplicate or out-of-range graphic number, clashing ids) fails the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sheet_assembler.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zx_sheets OUTDIR [FRAGMENT.svg...]\n");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::vector<zxsheets::Fragment> fragments;
  for (int i = 2; i < argc; i++) {
    zxsheets::Fragment f;
    f.name = std::filesystem::path(argv[i]).filename().string();
    if (!ReadFile(argv[i], f.text)) {
      std::fprintf(stderr, "sprite sheets: cannot read %s\n", argv[i]);
      return 1;
    }
    fragments.push_back(std::move(f));
  }
  zxsheets::Result r = zxsheets::Assemble(fragments);
  if (!r.ok) {
    std::fprintf(stderr, "sprite sheets: error: content/sprites/%s\n", r.error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  for (int k = 0; k < zxsheets::kSheets; k++) {
    const std::filesystem::path path = outDir / ("sprt_" + std::to_string(k) + ".svg");
    std::string old;
    if (ReadFile(path.string(), old) && old == r.sheets[k]) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << r.sheets[k];
    if (!out.flush()) {
      std::fprintf(stderr, "sprite sheets: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
