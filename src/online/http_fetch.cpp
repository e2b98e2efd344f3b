// The browser page's network for the world board: the browser's own fetch() (Module.zxFetch in
// pre.js), started at once and picked up by polling, so no frame ever waits for the server. The
// page keeps each answer until the client asks for it. An answer larger than kMaxAnswer (or the
// request's own maxBytes) is cut off as it arrives and the whole exchange fails; so does one that
// takes longer than its timeout. Redirects are not followed, and only http and https are used.
//
// Header names and values cross as bytes (one character per byte in JavaScript), so a name typed
// in UTF-8 reaches the server as the same bytes the desktop would send.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "online/http.h"

namespace online {
namespace {

constexpr int kMaxAnswer = 8 << 20;  // 8 MiB: a run file or a board is far smaller

// clang-format off

// Starts one exchange through Module.zxFetch (pre.js); its outcome waits in Module.zxFetches under
// `ticket` until taken. `headers` is "name\nvalue\n" pairs.
EM_JS(void, zx_fetch_start, (int ticket, const char* method, int methodLen, const char* url, int urlLen,
                             const char* headers, int headersLen, const char* body, int bodyLen,
                             int timeoutMs, int cap), {
  const bytes = (p, n) => {
    let s = "";
    for (let i = 0; i < n; i++) s += String.fromCharCode(HEAPU8[p + i]);
    return s;
  };
  const lines = bytes(headers, headersLen).split("\n");
  const pairs = [];
  for (let i = 0; i + 1 < lines.length; i += 2) pairs.push([lines[i], lines[i + 1]]);
  const fetches = Module.zxFetches || (Module.zxFetches = new Map());
  fetches.set(ticket, Module.zxFetch(bytes(method, methodLen), bytes(url, urlLen), pairs,
                                     HEAPU8.slice(body, body + bodyLen), timeoutMs, cap));
});

// -1: no such ticket; 0: under way; 1: answered, with the status and the sizes of the error line,
// the headers and the body written to out[0..3].
EM_JS(int, zx_fetch_state, (int ticket, int* out), {
  const entry = Module.zxFetches && Module.zxFetches.get(ticket);
  if (!entry) return -1;
  if (!entry.done) return 0;
  HEAP32[out >> 2] = entry.status;
  HEAP32[(out >> 2) + 1] = entry.error.length;
  HEAP32[(out >> 2) + 2] = entry.headers.length;
  HEAP32[(out >> 2) + 3] = entry.body.length;
  return 1;
});

// Copies an answered exchange out (sizes as zx_fetch_state gave them) and forgets it.
EM_JS(void, zx_fetch_take, (int ticket, char* error, char* headers, char* body), {
  const entry = Module.zxFetches.get(ticket);
  Module.zxFetches.delete(ticket);
  const put = (s, p) => {
    for (let i = 0; i < s.length; i++) HEAPU8[p + i] = s.charCodeAt(i) & 255;
  };
  put(entry.error, error);
  put(entry.headers, headers);
  HEAPU8.set(entry.body, body);
});

// clang-format on

class FetchHttp : public Http {
 public:
  int Start(HttpRequest request) override {
    const int ticket = ++last_;
    std::string headers;
    for (const auto& [name, value] : request.headers) {
      // A line break would split the pair list; no header of ours holds one.
      if (name.find('\n') != std::string::npos || value.find('\n') != std::string::npos) continue;
      headers += name + "\n" + value + "\n";
    }
    const long timeout = request.timeoutMs > 0 ? request.timeoutMs : 20000;
    const long long cap = request.maxBytes > 0 && request.maxBytes < kMaxAnswer ? request.maxBytes : kMaxAnswer;
    zx_fetch_start(ticket, request.method.data(), static_cast<int>(request.method.size()), request.url.data(),
                   static_cast<int>(request.url.size()), headers.data(), static_cast<int>(headers.size()),
                   request.body.data(), static_cast<int>(request.body.size()), static_cast<int>(timeout),
                   static_cast<int>(cap));
    return ticket;
  }

  bool Poll(int ticket, HttpResponse& out) override {
    int sizes[4] = {0, 0, 0, 0};
    if (zx_fetch_state(ticket, sizes) != 1) return false;
    out = HttpResponse{};
    out.status = sizes[0];
    out.error.resize(static_cast<size_t>(sizes[1]));
    std::string headers(static_cast<size_t>(sizes[2]), '\0');
    out.body.resize(static_cast<size_t>(sizes[3]));
    zx_fetch_take(ticket, out.error.data(), headers.data(), out.body.data());
    size_t at = 0;
    while (at < headers.size()) {
      const size_t nameEnd = headers.find('\n', at);
      if (nameEnd == std::string::npos) break;
      const size_t valueEnd = headers.find('\n', nameEnd + 1);
      if (valueEnd == std::string::npos) break;
      out.headers.emplace_back(headers.substr(at, nameEnd - at),
                               headers.substr(nameEnd + 1, valueEnd - nameEnd - 1));
      at = valueEnd + 1;
    }
    return true;
  }

 private:
  int last_ = 0;
};

}  // namespace

std::unique_ptr<Http> MakeHttp() { return std::make_unique<FetchHttp>(); }

}  // namespace online
