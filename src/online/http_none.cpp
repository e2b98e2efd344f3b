// The network of programs that have none: every request is answered at once with "not reached".
#include <map>

#include "online/http.h"

namespace online {

std::string HttpResponse::Header(const std::string& lowerName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerName) return value;
  }
  return "";
}

namespace {

class NoHttp : public Http {
 public:
  int Start(HttpRequest) override { return ++last_; }
  bool Poll(int ticket, HttpResponse& out) override {
    if (ticket <= 0 || ticket > last_) return false;
    out = HttpResponse{};
    out.error = "this program does not use the network";
    return true;
  }

 private:
  int last_ = 0;
};

}  // namespace

std::unique_ptr<Http> MakeNoHttp() { return std::make_unique<NoHttp>(); }

}  // namespace online
