// HTTP for the world board, without ever waiting on the network: a request is started and its
// answer picked up later by polling, so nothing on the update or draw path can be held up by a
// slow or dead server. The desktop talks through libcurl on a worker thread, the browser page
// through fetch; tools and tests without a network get the "none" kind, which answers every
// request with "not reached".
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace online {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // absolute: http://host:port/api/...
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  long timeoutMs = 20000;  // the whole exchange, connection included
  // An answer whose body would pass this many bytes is cut off and ends as not reached (status
  // 0); 0 takes any size. The client checks the size again, so this only spares the memory.
  long long maxBytes = 0;
};

struct HttpResponse {
  int status = 0;     // the HTTP status; 0 when the server was not reached (then `error` says why)
  std::string error;  // one line, for the player or the console; never holds the player's key
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;

  std::string Header(const std::string& lowerName) const;  // "" when absent
};

class Http {
 public:
  virtual ~Http() = default;
  // Starts a request and returns at once with its ticket (> 0).
  virtual int Start(HttpRequest request) = 0;
  // True once the request with this ticket has its answer in `out`; the ticket is then spent.
  virtual bool Poll(int ticket, HttpResponse& out) = 0;
};

// The network of this build: libcurl on the desktop, fetch in the browser.
std::unique_ptr<Http> MakeHttp();
// Answers every request with status 0 ("no network in this program").
std::unique_ptr<Http> MakeNoHttp();

}  // namespace online
