/*
 * Serves the score server's JSON API over httplib. Uploads are screened on their headers in a
 * pre-routing hook (per-address and per-key token buckets, content type, declared length), then
 * judged by CheckUpload and queued in the Store, and the client polls the returned id on the run
 * routes. Board reads also go to the Store: keyless ones are shared, kept per slot for
 * boardCacheMs and tagged with a hash ETag so repeat clients get 304. Serve parses HOST:PORT,
 * binds, starts the CheckerPool that works the queue, and blocks until a signal thread stops the
 * server.
 */
#include "server/api.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/runs.h"
#include "server/checker.h"

namespace zxserver {

namespace {

using nlohmann::json;

// Compact output (indent -1); invalid UTF-8 in names or lines becomes replacement characters
// instead of throwing.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Token buckets by name (a key's hash or an address): `rate` tokens a minute up to `burst`.
class Buckets {
 public:
  // rate_ is tokens per millisecond: 6 a minute gives 0.0001 per ms, so an empty bucket regains
  // one token in 10000 ms.
  Buckets(double perMinute, double burst) : rate_(perMinute / 60000.0), burst_(burst) {}
  // Takes a token; false and the milliseconds until the next one when there is none.
  bool Take(const std::string& who, long long now, long long& waitMs) {
    std::lock_guard<std::mutex> lock(mu_);
    // Past 200000 names the map is swept before inserting, which bounds it by the names still
    // refilling; the sweep walks the whole map under the lock.
    if (buckets_.size() > 200000) Forget(now);
    // A name seen for the first time starts full at burst_ and pays its token below; a known one
    // is first refilled for the time since its last take, capped at burst_.
    auto [it, fresh] = buckets_.try_emplace(who, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
      b.tokens = std::min(burst_, b.tokens + static_cast<double>(now - b.last) * rate_);
      b.last = now;
    }
    if (b.tokens >= 1.0) {
      b.tokens -= 1.0;
      return true;
    }
    // The wait is the time for the fraction left to reach one token: 0.4 tokens at 0.0001 per ms
    // gives (1 - 0.4) / 0.0001 = 6000 ms, rounded up.
    waitMs = static_cast<long long>(std::ceil((1.0 - b.tokens) / rate_));
    return false;
  }

 private:
  struct Bucket {
    double tokens;
    long long last;
  };
  void Forget(long long now) {  // full buckets hold nothing worth keeping
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      // A bucket that would be full by now answers exactly like a new one, so erasing it changes
      // no later result.
      if (it->second.tokens + static_cast<double>(now - it->second.last) * rate_ >= burst_) {
        it = buckets_.erase(it);
      } else {
        ++it;
      }
    }
  }
  double rate_, burst_;
  std::mutex mu_;
  std::map<std::string, Bucket> buckets_;
};

// made stays -1 until the first fill, which makes an untouched slot count as stale.
struct Cached {
  std::string body, etag;
  long long made = -1;
};

class Api {
 public:
  Api(const Settings& s, Store& store, const KnownRuns& known)
      : s_(s), store_(store), known_(known), keys_(s.keyPerMinute, s.keyBurst),
        addresses_(s.addressPerMinute, s.addressBurst) {}

  // Call before listening. The handlers capture this, so the Api must outlive the server's loop,
  // as it does in Serve.
  void Install(httplib::Server& svr) {
    // Bodies declared larger than maxBody are refused by httplib itself; the error handler gives
    // that 413 its JSON line.
    svr.set_payload_max_length(static_cast<size_t>(s_.maxBody));
    // Uploads are judged on their headers before a byte of the body is read: size, type, rate.
    svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      // Only the upload route is screened; Unhandled lets every other request go on to normal
      // routing.
      if (req.method == "POST" && req.path == "/api/runs") return PreUpload(req, res);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    svr.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res) { Upload(req, res); });
    // Ids are 1 to 32 lowercase hex digits, so any other path never reaches the Store and gets the
    // 404 body.
    svr.Get(R"(/api/runs/([0-9a-f]{1,32}))",
            [this](const httplib::Request& req, httplib::Response& res) { RunState(req, res); });
    svr.Get(R"(/api/runs/([0-9a-f]{1,32})/file)",
            [this](const httplib::Request& req, httplib::Response& res) { RunFile(req, res); });
    svr.Get(R"(/api/boards/([A-Za-z]))",
            [this](const httplib::Request& req, httplib::Response& res) { BoardOf(req, res); });
    svr.Get("/api/boards", [this](const httplib::Request& req, httplib::Response& res) { Boards(req, res); });
    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // A body that a handler already set through Error keeps its own line; only empty ones get
      // the fixed line for their status.
      if (!res.body.empty()) return;
      const char* line = res.status == 404   ? "nothing here"
                         : res.status == 413 ? "the upload is larger than this server takes"
                         : res.status == 400 ? "the request cannot be read"
                                             : "the request failed";
      Error(res, res.status, line);
    });
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
      // An exception from a handler is logged with its message and answered 503 with Retry-After
      // 5, so the client sees a failure it may retry, never the exception text.
      std::string what = "unknown";
      try {
        std::rethrow_exception(ep);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      std::fprintf(stderr, "zandrolux-server: %s\n", what.c_str());
      Error(res, 503, "the server cannot answer right now: try again later");
      res.set_header("Retry-After", "5");
    });
  }

  static void Error(httplib::Response& res, int status, const std::string& line) {
    res.status = status;
    // Every error is one JSON object {"error": line} that caches never keep.
    res.set_header("Cache-Control", "no-store");
    res.set_content(Dump(json{{"error", line}}) + "\n", "application/json");
  }

 private:
  static long long Now() { return NowMs(); }

  // The player's address: the peer's, or behind the reverse proxy named in the settings, the last
  // one that proxy added to X-Forwarded-For (earlier ones are the client's to invent).
  std::string Address(const httplib::Request& req) const {
    // With no trusted proxy set, or a peer other than that proxy, the header is ignored, so a
    // client cannot choose its own bucket name.
    if (s_.trustedProxy.empty() || req.remote_addr != s_.trustedProxy) return req.remote_addr;
    std::string xff = req.get_header_value("X-Forwarded-For");
    const size_t comma = xff.rfind(',');
    if (comma != std::string::npos) xff = xff.substr(comma + 1);
    const size_t a = xff.find_first_not_of(' '), b = xff.find_last_not_of(' ');
    // An empty or all-blank value, or one longer than 65 characters, falls back to the peer
    // address, which keeps bucket names short.
    if (a == std::string::npos || b - a > 64) return req.remote_addr;
    return xff.substr(a, b - a + 1);
  }

  httplib::Server::HandlerResponse PreUpload(const httplib::Request& req, httplib::Response& res) {
    const auto refuse = [&](int status, const std::string& line) {
      Error(res, status, line);
      // Every refusal also closes the connection, because the declared body is never read.
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    };
    long long wait = 0;
    // The address bucket is charged first, so even uploads refused later for type or length use up
    // the sender's allowance.
    if (!addresses_.Take(Address(req), Now(), wait)) {
      res.set_header("Retry-After", std::to_string((wait + 999) / 1000));
      return refuse(429, "too many uploads from this address: try again in a while");
    }
    std::string key;
    // A key is charged only when Authorization parses as a bearer key; the bucket is named by a
    // hash of the key, not by the key itself.
    if (ParseBearerKey(req.get_header_value("Authorization"), key) &&
        !keys_.Take(HashHex(key, 16), Now(), wait)) {
      res.set_header("Retry-After", std::to_string((wait + 999) / 1000));
      return refuse(429, "too many uploads from this player: try again in a while");
    }
    const std::string type = req.get_header_value("Content-Type");
    // Parameters after ';' are dropped, and an absent Content-Type passes:
    // "application/octet-stream; x=1" is compared as "application/octet-stream".
    const std::string bare = type.substr(0, type.find(';'));
    if (!bare.empty() && bare != "application/octet-stream" && bare != "application/x-zandrolux-run") {
      return refuse(415, "a run is sent as application/octet-stream");
    }
    if (!req.has_header("Content-Length")) return refuse(411, "an upload gives its Content-Length");
    const std::string length = req.get_header_value("Content-Length");
    // Only 1 to 18 plain digits pass, which keeps stoll below its overflow and refuses signs and
    // blanks.
    if (length.empty() || length.size() > 18 || length.find_first_not_of("0123456789") != std::string::npos) {
      return refuse(400, "the Content-Length is not a number");
    }
    if (std::stoll(length) > s_.maxBody) return refuse(413, "the upload is larger than this server takes");
    // Unhandled here means the upload passed: httplib then reads the body and routes it to Upload.
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void Upload(const httplib::Request& req, httplib::Response& res) {
    UploadRequest up;
    up.authorization = req.get_header_value("Authorization");
    up.name = req.get_header_value("X-Zandrolux-Name");
    up.rules = req.get_header_value("X-Zandrolux-Rules");
    up.body = req.body;
    // CheckUpload gets the time in seconds and the known runs; a nonzero status means refusal and
    // is sent back with its error line.
    UploadVerdict v = CheckUpload(up, known_, Now() / 1000, s_.maxTape, s_.futureSlackHours);
    if (v.status != 0) return Error(res, v.status, v.error);
    // A checked upload is queued with the queue limit; any status but 202 is returned as an error,
    // 503 with a 30-second Retry-After.
    const Submitted sub = store_.SubmitGrouped(v.run, s_.maxQueue, Now());
    if (sub.status != 202) {
      if (sub.status == 503) res.set_header("Retry-After", "30");
      return Error(res, sub.status, sub.error);
    }
    res.status = 202;
    res.set_header("Cache-Control", "no-store");
    res.set_header("Location", "/api/runs/" + sub.id);
    res.set_content(Dump(json{{"id", sub.id}}) + "\n", "application/json");
  }

  void RunState(const httplib::Request& req, httplib::Response& res) {
    auto info = store_.GetRun(req.matches[1], false);
    if (!info) return Error(res, 404, "no run has this id");
    // rank is added only for accepted runs and reason only for refused ones.
    json j{{"state", info->state}, {"game", runs::LetterOfGame(info->game)}, {"score", info->claimed}};
    if (info->state == "accepted") j["rank"] = info->rank;
    if (info->state == "refused") j["reason"] = info->reason;
    const bool final = info->state == "accepted" || info->state == "refused";
    // Accepted and refused are final and may be cached a minute; any other state can still change
    // while checkers work.
    res.set_header("Cache-Control", final ? "public, max-age=60" : "no-cache");
    res.set_content(Dump(j) + "\n", "application/json");
  }

  void RunFile(const httplib::Request& req, httplib::Response& res) {
    auto info = store_.GetRun(req.matches[1], true);
    // Only accepted runs are served, so queued and refused uploads answer with the same 404 as
    // unknown ids.
    if (!info || info->state != "accepted") return Error(res, 404, "no run on a board has this id");
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
    res.set_header("ETag", "\"" + info->id + "\"");
    // The download is named letter-score-id.zxrun from the game's letter, the claimed score and
    // the run id.
    res.set_header("Content-Disposition", "attachment; filename=\"" + runs::LetterOfGame(info->game) + "-" +
                                              std::to_string(info->claimed) + "-" + info->id + ".zxrun\"");
    res.set_content(info->body, "application/x-zandrolux-run");
  }

  // A board without a key is the same for everyone: it is kept for a moment and known by its ETag.
  void Reply(const httplib::Request& req, httplib::Response& res, const std::string& body, bool shared) {
    // The ETag hashes the body itself, so it changes only when the board does; a matching
    // If-None-Match gets 304 and no body.
    const std::string etag = "\"" + HashHex(body, 12) + "\"";
    res.set_header("ETag", etag);
    res.set_header("Cache-Control", shared ? "public, max-age=5" : "private, no-cache");
    if (req.get_header_value("If-None-Match") == etag) {
      res.status = 304;
      return;
    }
    res.set_content(body, "application/json");
  }

  // Returns the slot's body while it is younger than boardCacheMs, else builds it again. make()
  // runs outside the lock, so misses at once may each query the Store; the last one stored wins.
  std::string Cache(int slot, const std::function<std::string()>& make) {
    const long long now = Now();
    {
      std::lock_guard<std::mutex> lock(cacheMu_);
      Cached& c = cache_[slot];
      if (c.made >= 0 && now - c.made < s_.boardCacheMs) return c.body;
    }
    std::string body = make();
    std::lock_guard<std::mutex> lock(cacheMu_);
    cache_[slot] = Cached{body, "", now};
    return body;
  }

  static json RowJson(const BoardRow& r) {
    return json{{"name", r.name}, {"score", r.score}, {"played", r.played}, {"run", r.run}};
  }

  void BoardOf(const httplib::Request& req, httplib::Response& res) {
    // The letter is upper-cased first, so /api/boards/a and /api/boards/A name the same game.
    const int game = runs::GameOfLetter(std::string(1, static_cast<char>(std::toupper(req.matches[1].str()[0]))));
    const std::string& rules = known_.rules[static_cast<size_t>(game - 1)];
    std::string key;
    // With a key the board carries the player's own row and rank, so it is built for each request,
    // never cached, and sent private; "you" is null when the player has no row.
    if (ParseBearerKey(req.get_header_value("Authorization"), key)) {
      Board b = store_.GetBoard(game, rules, HashHex("zandrolux player key\n" + key, 32));
      json j{{"game", runs::LetterOfGame(game)}, {"rules", rules}, {"rows", json::array()}};
      for (const auto& r : b.rows) j["rows"].push_back(RowJson(r));
      if (b.you) {
        j["you"] = RowJson(*b.you);
        j["you"]["rank"] = b.yourRank;
      } else {
        j["you"] = nullptr;
      }
      return Reply(req, res, Dump(j) + "\n", false);
    }
    // Game boards use the game's number as slot, and the overview below uses slot 0.
    const std::string body = Cache(game, [&] {
      Board b = store_.GetBoard(game, rules, "");
      json j{{"game", runs::LetterOfGame(game)}, {"rules", rules}, {"rows", json::array()}};
      for (const auto& r : b.rows) j["rows"].push_back(RowJson(r));
      return Dump(j) + "\n";
    });
    Reply(req, res, body, true);
  }

  void Boards(const httplib::Request& req, httplib::Response& res) {
    const std::string body = Cache(0, [&] {
      std::vector<std::string> rules(known_.rules.begin(), known_.rules.end());
      auto leaders = store_.Leaders(rules);
      json j{{"games", json::array()}};
      for (size_t g = 0; g < leaders.size(); g++) {
        json row{{"game", runs::LetterOfGame(static_cast<int>(g) + 1)}, {"rules", rules[g]}};
        // A game whose leader has an empty name gets null leader and score and no run field.
        if (leaders[g].name.empty()) {
          row["leader"] = nullptr;
          row["score"] = nullptr;
        } else {
          row["leader"] = leaders[g].name;
          row["score"] = leaders[g].score;
          row["run"] = leaders[g].run;
        }
        j["games"].push_back(row);
      }
      return Dump(j) + "\n";
    });
    Reply(req, res, body, true);
  }

  Settings s_;
  Store& store_;
  const KnownRuns& known_;
  Buckets keys_, addresses_;
  std::mutex cacheMu_;
  std::map<int, Cached> cache_;
};

}  // namespace

int Serve(const Settings& s, Store& store, const KnownRuns& known, const std::string& exe) {
  const size_t colon = s.listen.rfind(':');
  const std::string host = colon == std::string::npos ? s.listen : s.listen.substr(0, colon);
  // Without a colon the whole text is the host and the port is 8080; atoi reads a non-numeric port
  // as 0, refused next unless the text is "0", so "host:abc" exits with 2.
  const int port = colon == std::string::npos ? 8080 : std::atoi(s.listen.c_str() + colon + 1);
  if (port < 0 || port > 65535 || (port == 0 && s.listen.substr(colon + 1) != "0")) {
    std::fprintf(stderr, "zandrolux-server: --listen takes HOST:PORT, not %s\n", s.listen.c_str());
    return 2;
  }
  httplib::Server svr;
  // Requests are served by a pool of httpThreads threads.
  svr.new_task_queue = [threads = s.httpThreads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  svr.set_read_timeout(10, 0);
  svr.set_write_timeout(10, 0);
  svr.set_keep_alive_max_count(1000);
  svr.set_tcp_nodelay(true);
  Api api(s, store, known);
  api.Install(svr);
  // With a site folder, files under / are served as well, with .wasm given its MIME type.
  if (!s.site.empty()) {
    svr.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    if (!svr.set_mount_point("/", s.site)) {
      std::fprintf(stderr, "zandrolux-server: --site %s is not a folder\n", s.site.c_str());
      return 2;
    }
  }
  // Port 0 takes any free port (the tests do): the line below names it.
  const int bound = port == 0 ? svr.bind_to_any_port(host) : (svr.bind_to_port(host, port) ? port : -1);
  // A failed bind exits with 1 before any checker has started.
  if (bound <= 0) {
    std::fprintf(stderr, "zandrolux-server: cannot listen on %s\n", s.listen.c_str());
    return 1;
  }
  CheckerPool checkers(store, s, exe);
  checkers.Start(s.checkers);
  // SIGINT and SIGTERM stop the server: requests under way finish, checks under way go back to
  // the queue when their process is found gone at the next start.
  std::thread stopper([&svr] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    int sig = 0;
    sigwait(&set, &sig);
    // stop makes listen_after_bind return on the main thread.
    svr.stop();
  });
  std::fprintf(stderr, "zandrolux-server: serving http://%s:%d/ over %s with %d checkers\n", host.c_str(), bound,
               IsPostgres(s.db) ? "PostgreSQL" : s.db.c_str(), s.checkers);
  // Blocks until stopped. Then checkers are joined, and the stopper gets SIGTERM so its sigwait
  // returns and join cannot hang when the server stopped some other way.
  svr.listen_after_bind();
  checkers.Stop();
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}

}  // namespace zxserver
