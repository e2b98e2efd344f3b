// The desktop's network (libcurl on its worker thread) against a small HTTP server in this process
// on 127.0.0.1: what goes out arrives as sent, answers come back whole, and every bound holds (the
// answer's size, the time, redirects, the kinds of address, headers that would split a request).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "online/http.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sixty-four 'a' characters, so a search for any eight in a row, as the trace test makes, catches
// even part of the key leaking out.
const std::string kKey(64, 'a');

class LocalServer {
 public:
  LocalServer() {
    // Echoes the X-Zandrolux-Name header, so each answer shows which request it belongs to; the
    // mixed-case header name and the quoted ETag let tests check that names come back lowercased
    // and values untouched.
    svr_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Answer", "Forty Two");
      res.set_header("ETag", "\"v1\"");
      res.set_content("hi " + req.get_header_value("X-Zandrolux-Name"), "text/plain");
    });
    // Answers 202 with a small JSON body, so a test sees status and body pass through rather than
    // a default 200.
    svr_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      lastBody_ = req.body;
      lastType_ = req.get_header_value("Content-Type");
      lastAuth_ = req.get_header_value("Authorization");
      res.status = 202;
      res.set_content("{\"id\": \"r1\"}", "application/json");
    });
    // One byte over the cap: (8 << 20) + 1 = 8,388,609 bytes, sent with its length known in
    // advance.
    svr_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string((size_t{8} << 20) + 1, 'x'), "application/octet-stream");
    });
    svr_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // No length given in advance: the cap must hold while the answer streams in.
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         // Writes 64 KiB blocks until the offset passes 9 MiB
                                         // (9,437,184): after 144 blocks the offset equals it
                                         // exactly, so a 145th goes out and the stream ends at
                                         // 9,502,720 bytes, well past the cap.
                                         if (offset > (size_t{9} << 20)) {
                                           sink.done();
                                           return true;
                                         }
                                         const std::string block(64 << 10, 'y');
                                         sink.write(block.data(), block.size());
                                         return true;
                                       });
    });
    // Exactly 8 MiB (8,388,608 bytes), the largest answer that must still arrive whole.
    svr_.Get("/just-fits", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(size_t{8} << 20, 'z'), "application/octet-stream");
    });
    svr_.Get("/moved",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello", 302); });
    // Waits 1.5 s, longer than both the 300 ms timeout and the 1.2 s bound in the timeout test.
    svr_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    // Binding first yields the port that Url builds on; the loop below waits until listening has
    // begun, so no test connects too early.
    port_ = svr_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { svr_.listen_after_bind(); });
    while (!svr_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() has to come before join(), since listen_after_bind keeps the thread busy until the
  // server stops.
  ~LocalServer() {
    svr_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Locked because the /echo handler writes these fields from a server thread.
  std::string LastBody() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastBody_;
  }
  std::string LastType() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastType_;
  }
  std::string LastAuth() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastAuth_;
  }

 private:
  httplib::Server svr_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // Empty until a POST reaches /echo; each POST overwrites them.
  std::string lastBody_, lastType_, lastAuth_;
};

// Polls as the game does, once a "frame", until the answer is in (or 10 s have gone by).
online::HttpResponse Exchange(online::Http& http, online::HttpRequest request, double* seconds = nullptr) {
  const auto start = Clock::now();
  const int ticket = http.Start(std::move(request));
  EXPECT_GT(ticket, 0);
  online::HttpResponse out;
  // Poll returns false until this ticket's answer is in; the 5 ms sleep plays the part of a frame.
  // On timeout a failure is recorded and an empty response comes back.
  while (!http.Poll(ticket, out)) {
    if (Clock::now() - start > std::chrono::seconds(10)) {
      ADD_FAILURE() << "no answer within 10 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (seconds != nullptr) *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return out;
}

// Only the URL is set; method, headers and limits keep HttpRequest's defaults.
online::HttpRequest Get(const std::string& url) {
  online::HttpRequest r;
  r.url = url;
  return r;
}

TEST(CurlHttp, GetAndPostArriveAsSentAndAnswersComeBackWhole) {
  LocalServer server;
  auto http = online::MakeHttp();

  online::HttpRequest get = Get(server.Url("/hello"));
  get.headers.emplace_back("X-Zandrolux-Name", "Ann");
  const online::HttpResponse hello = Exchange(*http, get);
  EXPECT_EQ(hello.status, 200);
  EXPECT_EQ(hello.body, "hi Ann");
  EXPECT_EQ(hello.Header("x-answer"), "Forty Two");  // names in lower case, values as sent
  EXPECT_EQ(hello.Header("etag"), "\"v1\"");
  EXPECT_TRUE(hello.error.empty());

  online::HttpRequest post;
  post.method = "POST";
  post.url = server.Url("/echo");
  post.body = std::string("zandrolux-run 1\n\0\x01\xff tape", 26);
  post.headers.emplace_back("Authorization", "Bearer " + kKey);
  const online::HttpResponse echoed = Exchange(*http, post);
  EXPECT_EQ(echoed.status, 202);
  EXPECT_EQ(echoed.body, "{\"id\": \"r1\"}");
  EXPECT_EQ(server.LastBody(), post.body);  // binary, NULs and all
  // The request sets no Content-Type, so this expects the network layer to add
  // application/octet-stream itself.
  EXPECT_EQ(server.LastType(), "application/octet-stream");
  EXPECT_EQ(server.LastAuth(), "Bearer " + kKey);
}

TEST(CurlHttp, ManyRequestsInFlightEachGetTheirOwnAnswer) {
  LocalServer server;
  auto http = online::MakeHttp();
  // All six start before any Poll, so they are in flight together; each name carries its index, so
  // an answer given to the wrong ticket shows in its body.
  int tickets[6];
  for (int i = 0; i < 6; i++) {
    online::HttpRequest r = Get(server.Url("/hello"));
    r.headers.emplace_back("X-Zandrolux-Name", "P" + std::to_string(i));
    tickets[i] = http->Start(r);
  }
  online::HttpResponse out;
  // This ticket was never issued, so Poll must return false.
  EXPECT_FALSE(http->Poll(tickets[0] + 100, out));  // never started
  int answered = 0;
  const auto start = Clock::now();
  bool got[6] = {};
  // Polls every unanswered ticket in turn until all six are in or 10 s pass; got[] keeps a ticket
  // from being polled again once its answer is taken.
  while (answered < 6 && Clock::now() - start < std::chrono::seconds(10)) {
    for (int i = 0; i < 6; i++) {
      if (got[i] || !http->Poll(tickets[i], out)) continue;
      got[i] = true;
      answered++;
      EXPECT_EQ(out.body, "hi P" + std::to_string(i));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(answered, 6);
  EXPECT_FALSE(http->Poll(tickets[0], out));  // a ticket is spent once its answer is taken
}

TEST(CurlHttp, AnswersOverEightMebibytesAreCutOffAsNotReceived) {
  LocalServer server;
  auto http = online::MakeHttp();
  // Both bodies exceed the cap, one with a known length and one streamed; each must end with
  // status 0, no body, and an error that names the limit.
  for (const char* path : {"/big", "/big-chunked"}) {
    const online::HttpResponse r = Exchange(*http, Get(server.Url(path)));
    EXPECT_EQ(r.status, 0) << path;
    EXPECT_TRUE(r.body.empty()) << path;
    EXPECT_NE(r.error.find("8 MiB"), std::string::npos) << path << ": " << r.error;
  }
  const online::HttpResponse fits = Exchange(*http, Get(server.Url("/just-fits")));
  EXPECT_EQ(fits.status, 200);
  EXPECT_EQ(fits.body.size(), size_t{8} << 20);

  // A request may ask for less (a board is a few hundred bytes), never for more.
  online::HttpRequest small = Get(server.Url("/hello"));
  small.headers.emplace_back("X-Zandrolux-Name", "Ann");
  // "hi Ann" is 6 bytes, so a limit of 5 cuts it off and 6 lets it through; the limit counts only
  // body bytes.
  small.maxBytes = 5;
  const online::HttpResponse cut = Exchange(*http, small);
  EXPECT_EQ(cut.status, 0);
  EXPECT_NE(cut.error.find("5 bytes"), std::string::npos) << cut.error;
  small.maxBytes = 6;
  EXPECT_EQ(Exchange(*http, small).body, "hi Ann");
  online::HttpRequest more = Get(server.Url("/big"));
  // Asking for 64 MiB still fails on /big, so a request cannot raise the 8 MiB ceiling.
  more.maxBytes = 64 << 20;
  EXPECT_EQ(Exchange(*http, more).status, 0);
}

TEST(CurlHttp, RedirectsAreNotFollowed) {
  LocalServer server;
  auto http = online::MakeHttp();
  const online::HttpResponse r = Exchange(*http, Get(server.Url("/moved")));
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.Header("location"), "/hello");
  // No "hi" in the body shows that /hello was not fetched in place of the redirect.
  EXPECT_EQ(r.body.find("hi"), std::string::npos);
}

TEST(CurlHttp, ASlowServerTimesOutAndADeadOneIsNotReached) {
  LocalServer server;
  auto http = online::MakeHttp();
  online::HttpRequest slow = Get(server.Url("/slow"));
  // 300 ms against a 1.5 s handler: staying under 1.2 s means the request gave up rather than
  // waited, with room left for the polling loop.
  slow.timeoutMs = 300;
  double took = 0;
  const online::HttpResponse late = Exchange(*http, slow, &took);
  EXPECT_EQ(late.status, 0);
  EXPECT_FALSE(late.error.empty());
  EXPECT_LT(took, 1.2);

  // A port nobody listens on: the one just used by a server that has gone.
  std::string deadUrl;
  {
    // Leaving this scope destroys the server, so its URL names a port with no listener.
    LocalServer gone;
    deadUrl = gone.Url("/hello");
  }
  const online::HttpResponse dead = Exchange(*http, Get(deadUrl));
  EXPECT_EQ(dead.status, 0);
  EXPECT_FALSE(dead.error.empty());
  // The error must be a single line.
  EXPECT_EQ(dead.error.find('\n'), std::string::npos);
}

TEST(CurlHttp, OnlyHttpAddressesAndWellFormedRequestsGoOut) {
  LocalServer server;
  auto http = online::MakeHttp();
  struct Case {
    const char* what;
    online::HttpRequest request;
  };
  online::HttpRequest file = Get("file:///etc/passwd");
  online::HttpRequest gopher = Get("gopher://127.0.0.1/");
  online::HttpRequest relative = Get("/api/boards/A");
  online::HttpRequest split = Get(server.Url("/hello"));
  split.headers.emplace_back("X-Zandrolux-Name", "Ann\r\nX-Evil: 1");
  online::HttpRequest put = Get(server.Url("/hello"));
  put.method = "DELETE";
  // Every case must come back with status 0, no body and an error: schemes other than http, a URL
  // with no host, a header value with CRLF that would add an X-Evil header, and a DELETE.
  const Case cases[] = {{"file", file},
                        {"gopher", gopher},
                        {"relative", relative},
                        {"header split", split},
                        {"other method", put}};
  for (const Case& c : cases) {
    const online::HttpResponse r = Exchange(*http, c.request);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_TRUE(r.body.empty()) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST(CurlHttp, ThePlayersKeyIsInNoMessageNorInTheTrace) {
  LocalServer server;
  setenv("ZANDROLUX_HTTP_TRACE", "1", 1);
  // The trace goes to stderr, captured from here until GetCapturedStderr.
  testing::internal::CaptureStderr();
  std::string errors;
  {
    auto http = online::MakeHttp();
    online::HttpRequest post;
    post.method = "POST";
    post.url = server.Url("/echo");
    post.body = "run";
    post.headers.emplace_back("Authorization", "Bearer " + kKey);
    EXPECT_EQ(Exchange(*http, post).status, 202);
    online::HttpRequest dead = post;
    dead.url = "http://127.0.0.1:1/api/runs";
    errors = Exchange(*http, dead).error;
  }
  const std::string trace = testing::internal::GetCapturedStderr();
  unsetenv("ZANDROLUX_HTTP_TRACE");
  EXPECT_NE(trace.find("Authorization: (hidden)"), std::string::npos) << trace;
  EXPECT_NE(trace.find("POST /echo"), std::string::npos) << trace;
  EXPECT_EQ(trace.find(kKey), std::string::npos);
  // Looking for eight 'a's catches a key that was cut short or partly shown, not only the whole
  // key.
  EXPECT_EQ(trace.find("aaaaaaaa"), std::string::npos);
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(errors.find("aaaaaaaa"), std::string::npos);
}

TEST(CurlHttp, ClosingWithARequestInFlightDoesNotWaitForIt) {
  LocalServer server;
  const auto start = Clock::now();
  {
    auto http = online::MakeHttp();
    online::HttpRequest slow = Get(server.Url("/slow"));
    // A 20 s timeout against a 1.5 s handler; destroying the Http 100 ms in must finish within 1 s
    // in all, so closing abandons the request instead of waiting for it.
    slow.timeoutMs = 20000;
    http->Start(slow);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
}

}  // namespace
