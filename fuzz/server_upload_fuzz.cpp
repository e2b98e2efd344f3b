// Fuzz target: the score server's judgement of an upload (the Authorization header, the name, the
// rules header and the run file), everything it does before a run is stored. The input is three
// header lines and then the body. Whatever comes, the answer is "fine" or one printable line with
// a status the server may send, and a run taken is one that decodes to what was judged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/runs.h"
#include "server/upload.h"

namespace {

std::string Line(const std::string& in, size_t& at) {
  const size_t nl = in.find('\n', at);
  std::string line = in.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
  at = nl == std::string::npos ? in.size() : nl + 1;
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  zxserver::UploadRequest req;
  req.authorization = Line(in, at);
  req.name = Line(in, at);
  req.rules = Line(in, at);
  req.body = in.substr(at);
  zxserver::KnownRuns known;
  known.rules.fill("0123456789abcdef");
  known.demoTapes.insert(zxserver::TapeHash("demo"));
  const auto v = zxserver::CheckUpload(req, known, 1797516000, 1 << 20, 26);
  if (v.status == 0) {
    runs::Run run;
    std::string error;
    if (!runs::Decode(std::vector<uint8_t>(req.body.begin(), req.body.end()), "again", run, error)) std::abort();
    if (v.run.game != run.claim.game || v.run.claimed != run.claim.score || v.run.body != req.body) std::abort();
    if (!req.name.empty() && !zxserver::ValidName(req.name)) std::abort();
    return 0;
  }
  if (v.status != 400 && v.status != 401 && v.status != 409 && v.status != 413) std::abort();
  if (v.error.empty()) std::abort();
  for (const char c : v.error) {
    if (c < 0x20 || c >= 0x7f) std::abort();  // one printable line, whatever the upload held
  }
  return 0;
}
