// A score server for the menus' tests, without a network: an online::Http that answers each
// request from a table of scripted replies ("GET /api/boards/D" -> status, body, headers), or
// "not reached" while it is down, and keeps every request it was given.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "online/client.h"
#include "online/http.h"
#include "temp_folder.h"

namespace fakeworld {

constexpr const char* kServer = "http://127.0.0.1:9";

struct Script {
  bool up = true;
  std::map<std::string, online::HttpResponse> routes;  // "METHOD /path"
  std::vector<online::HttpRequest> seen;

  void Reply(const std::string& route, int status, const std::string& body,
             std::vector<std::pair<std::string, std::string>> headers = {}) {
    online::HttpResponse r;
    r.status = status;
    r.body = body;
    r.headers = std::move(headers);
    routes[route] = r;
  }
  int Count(const std::string& route) const {
    int n = 0;
    for (const online::HttpRequest& q : seen) {
      if (q.method + " " + Path(q.url) == route) n++;
    }
    return n;
  }
  static std::string Path(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
  }
};

class Http : public online::Http {
 public:
  explicit Http(std::shared_ptr<Script> script) : script_(std::move(script)) {}
  int Start(online::HttpRequest request) override {
    script_->seen.push_back(request);
    pending_[++last_] = std::move(request);
    return last_;
  }
  bool Poll(int ticket, online::HttpResponse& out) override {
    const auto it = pending_.find(ticket);
    if (it == pending_.end()) return false;
    const online::HttpRequest q = it->second;
    pending_.erase(it);
    out = online::HttpResponse{};
    if (!script_->up) {
      out.error = "connection refused";
      return true;
    }
    const auto route = script_->routes.find(q.method + " " + Script::Path(q.url));
    if (route == script_->routes.end()) {
      out.status = 404;
      out.body = "{\"error\": \"not here\"}";
      return true;
    }
    out = route->second;
    return true;
  }

 private:
  std::shared_ptr<Script> script_;
  std::map<int, online::HttpRequest> pending_;
  int last_ = 0;
};

// A board of game `letter` as the server sends it: rows of (name, score) with their runs "a1",
// "a2"..., and the
// player's own row with its rank when `yourRank` > 0.
inline std::string BoardJson(const std::string& letter, const std::vector<std::pair<std::string, long long>>& rows,
                             int yourRank = 0, long long yourScore = 0) {
  std::string j = "{\"game\": \"" + letter + "\", \"rules\": \"1\", \"rows\": [";
  for (size_t i = 0; i < rows.size(); i++) {
    if (i > 0) j += ", ";
    j += "{\"name\": \"" + rows[i].first + "\", \"score\": " + std::to_string(rows[i].second) +
         ", \"played\": \"2026-12-10 10:00:00\", \"run\": \"a" + std::to_string(i + 1) + "\"}";
  }
  j += "], \"you\": ";
  if (yourRank > 0) {
    j += "{\"name\": \"Me\", \"score\": " + std::to_string(yourScore) +
         ", \"played\": \"2026-12-11 10:00:00\", \"run\": \"ee\", \"rank\": " + std::to_string(yourRank) + "}";
  } else {
    j += "null";
  }
  return j + "}\n";
}

// Gives `app` a world board client on the scripted server, with the settings given, its files
// in `folder` (a fresh folder of the test's own).
inline std::shared_ptr<Script> Attach(c_MyApp& app, const std::string& folder, const online::Settings& settings) {
  unsetenv("ZANDROLUX_SERVER");
  auto script = std::make_shared<Script>();
  app.m_Online = std::make_unique<online::Client>(folder + "/", std::make_unique<Http>(script));
  app.m_Online->SetSettings(settings);
  return script;
}

inline online::Settings Settings(bool share, bool asked, const std::string& name, const std::string& server = kServer) {
  online::Settings s;
  s.share = share;
  s.asked = asked;
  s.name = name;
  s.server = server;
  return s;
}

}  // namespace fakeworld
