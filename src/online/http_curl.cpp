// The desktop's network for the world board: libcurl (TLS, proxies from the usual environment) on
// one worker thread of its own. The game thread only queues requests and picks up answers, both
// under a short lock, so a slow or dead server never holds up a frame.
//
// Every exchange is bounded: a time limit for the whole of it, an answer of at most 8 MiB (or the
// request's own smaller limit), no redirects, and only http and https. The player's key travels
// in a request header and nowhere else: it is not in any error line, and the trace
// (ZANDROLUX_HTTP_TRACE=1, for whoever runs a server) shows that header as hidden.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "online/http.h"

namespace online {
namespace {

constexpr size_t kMaxAnswerBytes = size_t{8} << 20;
constexpr size_t kMaxHeaderBytes = size_t{64} << 10;
constexpr long kMaxConnectMs = 10000;
constexpr int kPollMs = 1000;  // the worker wakes at least this often, and at once for new work

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) a++;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) b--;
  return s.substr(a, b - a);
}

// An error text as one short printable line.
std::string OneLine(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (out.size() >= 200) break;
    out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  }
  return Trimmed(out);
}

bool HasScheme(const std::string& url) {
  const std::string l = Lower(url.substr(0, 8));
  return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

bool SafeHeaderText(const std::string& s) {
  for (char c : s) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// One exchange in flight: what curl reads from and writes into lives here until it ends.
struct Job {
  int ticket = 0;
  HttpRequest request;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  size_t headerBytes = 0;
  size_t cap = kMaxAnswerBytes;  // the request's own limit, within 8 MiB
  bool tooLarge = false;

  ~Job() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  Job& job = *static_cast<Job*>(user);
  const size_t n = size * count;
  if (job.response.body.size() + n > job.cap) {
    job.tooLarge = true;
    return 0;  // curl ends the exchange with a write error
  }
  job.response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Job& job = *static_cast<Job*>(user);
  const size_t n = size * count;
  job.headerBytes += n;
  if (job.headerBytes > kMaxHeaderBytes) return 0;
  const std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {  // a new answer (after a "100 Continue"): its own headers
    job.response.headers.clear();
    return n;
  }
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return n;
  job.response.headers.emplace_back(Lower(Trimmed(line.substr(0, colon))), Trimmed(line.substr(colon + 1)));
  return n;
}

// The trace for whoever runs a server: what curl says and the headers, never the key, never bodies.
int OnTrace(CURL*, curl_infotype type, char* data, size_t size, void*) {
  if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
  const char* mark = type == CURLINFO_TEXT ? "*" : type == CURLINFO_HEADER_IN ? "<" : ">";
  const std::string text(data, size);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = Trimmed(text.substr(at, end - at));
    at = end + 1;
    if (line.empty()) continue;
    if (Lower(line).rfind("authorization:", 0) == 0) line = "Authorization: (hidden)";
    std::fprintf(stderr, "http %s %s\n", mark, OneLine(line).c_str());
  }
  return 0;
}

class CurlHttp : public Http {
 public:
  CurlHttp() {
    multi_ = curl_multi_init();
    if (multi_ != nullptr) {
      curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, 4L);
      const char* trace = std::getenv("ZANDROLUX_HTTP_TRACE");
      trace_ = trace != nullptr && std::strcmp(trace, "1") == 0;
      worker_ = std::thread([this] { Work(); });
    }
  }

  ~CurlHttp() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
  }

  int Start(HttpRequest request) override {
    auto job = std::make_unique<Job>();
    std::string refusal;
    if (multi_ == nullptr) {
      refusal = "the network could not be set up";
    } else if (!HasScheme(request.url)) {
      refusal = "only http and https addresses are used";
    } else if (request.method != "GET" && request.method != "POST") {
      refusal = "only GET and POST requests are made";
    } else {
      for (const auto& [name, value] : request.headers) {
        if (name.empty() || !SafeHeaderText(name) || !SafeHeaderText(value) ||
            name.find(':') != std::string::npos) {
          refusal = "a request header holds a line break or is malformed";
        }
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const int ticket = ++last_;
    job->ticket = ticket;
    job->request = std::move(request);
    if (!refusal.empty()) {
      job->response.error = refusal;
      done_[ticket] = std::move(job->response);
      return ticket;
    }
    queued_.push_back(std::move(job));
    curl_multi_wakeup(multi_);
    return ticket;
  }

  bool Poll(int ticket, HttpResponse& out) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = done_.find(ticket);
    if (it == done_.end()) return false;
    out = std::move(it->second);
    done_.erase(it);
    return true;
  }

 private:
  // The worker: takes new requests into the multi handle, drives every transfer, hands back the
  // finished ones, and sleeps in curl until a socket or a new request wakes it.
  void Work() {
    std::map<CURL*, std::unique_ptr<Job>> running;
    for (;;) {
      std::deque<std::unique_ptr<Job>> fresh;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) break;
        fresh.swap(queued_);
      }
      for (auto& job : fresh) {
        if (!Begin(*job)) {
          Finish(std::move(job));
          continue;
        }
        CURL* easy = job->easy;
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
          job->response.error = "the request could not be started";
          Finish(std::move(job));
          continue;
        }
        running[easy] = std::move(job);
      }
      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto it = running.find(easy);
        curl_multi_remove_handle(multi_, easy);
        if (it == running.end()) continue;
        std::unique_ptr<Job> job = std::move(it->second);
        running.erase(it);
        Ended(*job, result);
        Finish(std::move(job));
      }
      if (curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // never a busy loop
      }
    }
    // Closing: transfers still running are dropped; nobody is left to pick them up.
    for (auto& [easy, job] : running) curl_multi_remove_handle(multi_, easy);
    running.clear();
  }

  bool Begin(Job& job) {
    job.easy = curl_easy_init();
    if (job.easy == nullptr) {
      job.response.error = "the request could not be started";
      return false;
    }
    CURL* e = job.easy;
    const HttpRequest& r = job.request;
    if (r.maxBytes > 0 && static_cast<unsigned long long>(r.maxBytes) < kMaxAnswerBytes) {
      job.cap = static_cast<size_t>(r.maxBytes);
    }
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    const long timeout = r.timeoutMs > 0 ? r.timeoutMs : 20000;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout < kMaxConnectMs ? timeout : kMaxConnectMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.cap));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "zandrolux");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &job);
    if (trace_) {
      curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, OnTrace);
      curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    }
    if (r.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    bool hasType = false;
    for (const auto& [name, value] : r.headers) {
      if (Lower(name) == "content-type") hasType = true;
      const std::string line = name + ": " + value;
      job.headers = curl_slist_append(job.headers, line.c_str());
    }
    // A body goes at once: no "Expect: 100-continue" round trip, and no form type made up by curl.
    job.headers = curl_slist_append(job.headers, "Expect:");
    if (r.method == "POST" && !hasType) {
      job.headers = curl_slist_append(job.headers, "Content-Type: application/octet-stream");
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
    return true;
  }

  void Ended(Job& job, CURLcode result) {
    HttpResponse& out = job.response;
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
      out.status = static_cast<int>(status);
      if (out.status == 0) out.error = "no answer from the server";
      return;
    }
    out.status = 0;
    out.body.clear();
    out.headers.clear();
    if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      out.error = job.cap == kMaxAnswerBytes
                      ? "the server's answer is larger than 8 MiB"
                      : "the server's answer is larger than " + std::to_string(job.cap) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      out.error = "the server did not answer in time";
    } else if (job.headerBytes > kMaxHeaderBytes) {
      out.error = "the server's answer has too many headers";
    } else {
      out.error = OneLine(job.errorText[0] != 0 ? job.errorText : curl_easy_strerror(result));
    }
  }

  void Finish(std::unique_ptr<Job> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[job->ticket] = std::move(job->response);
  }

  CURLM* multi_ = nullptr;
  std::thread worker_;
  bool trace_ = false;
  std::mutex mutex_;
  bool stop_ = false;
  int last_ = 0;
  std::deque<std::unique_ptr<Job>> queued_;
  std::map<int, HttpResponse> done_;
};

}  // namespace

std::unique_ptr<Http> MakeHttp() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  if (!ready) return MakeNoHttp();
  return std::make_unique<CurlHttp>();
}

}  // namespace online
