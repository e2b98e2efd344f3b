/*
 * Checks uploaded runs in child processes. Each CheckerPool thread loops: recover claims for this
 * host at most every five seconds, claim a queued run from the Store, hand its bytes to its own
 * CheckProcess, then finish or release the run. CheckProcess forks the executable with --check-one
 * under an address-space limit and talks over two pipes: "<size>\n" and the bytes go in,
 * "<reproduced> <score>\n<line>\n" comes out, as CheckOneMain writes it on the child side. A child
 * serves up to checksPerProcess runs and is killed after any timeout, short reply or write
 * failure, so the next check spawns a fresh one.
 */
#include "server/checker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

#include "app/run_check.h"

namespace zxserver {

long long NowMs() {
  // Wall-clock time, which also drives leases and deadlines, so a clock step moves them too.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string HostName() {
  char name[256] = {};
  // The zeroed buffer and the size less one keep the name terminated even when gethostname
  // truncates it.
  if (gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

namespace {

// Reads exactly n bytes; false at the end of the input.
bool ReadFully(int fd, char* p, size_t n) {
  while (n > 0) {
    const ssize_t r = read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    // EINTR is retried; end of input or any other error returns false, possibly after part of the
    // bytes were read.
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

bool WriteFully(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t r = write(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

int CheckOneMain(const Settings& s) {
  // Runs come one after another as "<bytes>\n" and the bytes; each verdict is written at once.
  for (;;) {
    std::string header;
    char c = 0;
    // The header is read one byte at a time, so no byte of the body is taken early; a header past
    // 21 characters exits with 1.
    while (ReadFully(0, &c, 1) && c != '\n') {
      if (header.size() > 20) return 1;
      header += c;
    }
    // End of input before a newline ends with status 0, between runs or inside a header.
    if (c != '\n') return 0;
    const long long size = std::atoll(header.c_str());
    // A negative size or one above 2^31 bytes exits with 1; atoll reads a non-numeric header as 0,
    // an empty run.
    if (size < 0 || size > (1ll << 31)) return 1;
    std::string body(static_cast<size_t>(size), '\0');
    if (!ReadFully(0, body.data(), body.size())) return 1;
    runcheck::Limits limits;
    limits.maxUpdates = s.maxUpdates;
    const runcheck::Verdict v = runcheck::CheckBytes(body, limits);
    std::string line = v.line;
    // Newlines in the line become spaces, so every verdict is exactly the two lines the parent
    // counts.
    for (char& ch : line) {
      if (ch == '\n' || ch == '\r') ch = ' ';
    }
    const std::string out = std::to_string(v.reproduced ? 1 : 0) + " " + std::to_string(v.score) + "\n" + line + "\n";
    if (!WriteFully(1, out.data(), out.size())) return 1;
  }
}

CheckProcess::~CheckProcess() { Close(); }

void CheckProcess::Close() {
  if (pid_ <= 0) return;
  close(in_);
  close(out_);
  // The child is killed and reaped, with waitpid retried on EINTR, so no zombie remains; checks_
  // starts again at 0 for the next child.
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  checks_ = 0;
}

bool CheckProcess::Spawn(const Settings& s) {
  int in[2], res[2];
  // O_CLOEXEC keeps these ends out of other children; dup2 onto 0 and 1 gives the child copies
  // without that flag.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(res, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  const std::string updates = std::to_string(s.maxUpdates);
  std::vector<const char*> argv = {exe_.c_str(), "--check-one", "--max-updates", updates.c_str(), nullptr};
  // MiB to bytes: 512 becomes 536870912.
  const rlim_t memory = static_cast<rlim_t>(s.checkMemoryMiB) << 20;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // PR_SET_PDEATHSIG does not cover a parent that died before the prctl, which this test
    // catches.
    if (getppid() != parent) _exit(127);
    dup2(in[0], 0);
    dup2(res[1], 1);
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer reserves far more address space
    rlimit m{memory, memory};
    setrlimit(RLIMIT_AS, &m);
#endif
    execv(exe_.c_str(), const_cast<char* const*>(argv.data()));
    // Reached only when execv fails; the parent then sees the pipe end and treats the check as
    // failed.
    _exit(127);
  }
  close(in[0]);
  close(res[1]);
  if (pid < 0) {
    close(in[1]);
    close(res[0]);
    return false;
  }
  pid_ = pid;
  in_ = in[1];
  out_ = res[0];
  return true;
}

Outcome CheckProcess::Check(const std::string& body, const Settings& s) {
  // A failed spawn comes back with retry set, so the run is released, not refused.
  if (pid_ <= 0 && !Spawn(s)) return {false, 0, "", true};
  checks_++;
  const std::string header = std::to_string(body.size()) + "\n";
  // The process reads all of a run before it writes a byte, so writing first cannot block forever.
  if (!WriteFully(in_, header.data(), header.size()) || !WriteFully(in_, body.data(), body.size())) {
    Close();
    return {false, 0, "", true};
  }
  std::string text;
  // The check has checkSeconds from now; each poll waits at most one second of it.
  const long long deadline = NowMs() + s.checkSeconds * 1000ll;
  bool timedOut = false, ended = false;
  // A verdict is two lines.
  while (std::count(text.begin(), text.end(), '\n') < 2) {
    const long long left = deadline - NowMs();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{out_, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left > 1000 ? 1000 : left));
    if (r < 0 && errno != EINTR) break;
    if (r <= 0) continue;
    char buf[4096];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = true;
      break;
    }
    // Reading stops once more than 64 KiB has arrived.
    if (text.size() > 65536) break;
    text.append(buf, static_cast<size_t>(n));
  }
  int reproduced = 0, score = 0;
  const size_t nl = text.find('\n');
  if (timedOut || ended || nl == std::string::npos || std::sscanf(text.c_str(), "%d %d", &reproduced, &score) != 2) {
    Close();
    // A timeout is final (retry false) and names the limit; every other failure asks for a retry.
    if (timedOut) {
      return {false, 0, "the run plays longer than a check may take (" + std::to_string(s.checkSeconds) + " s)", false};
    }
    return {false, 0, "the check of the run failed", true};
  }
  // After checksPerProcess checks the child is killed, so the next run spawns a fresh one.
  if (checks_ >= s.checksPerProcess) Close();
  std::string line = text.substr(nl + 1);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return {reproduced == 1, score, line, false};
}

Outcome CheckInChild(const std::string& exe, const std::string& body, const Settings& s) {
  CheckProcess p(exe);
  return p.Check(body, s);
}

CheckerPool::CheckerPool(Store& store, const Settings& s, std::string exe)
    : store_(store), settings_(s), exe_(std::move(exe)), host_(HostName()) {}

CheckerPool::~CheckerPool() { Stop(); }

void CheckerPool::Start(int threads) {
  for (int i = 0; i < threads; i++) threads_.emplace_back([this, i] { Loop(i); });
}

void CheckerPool::Stop() {
  stop_ = true;
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

void CheckerPool::Loop(int index) {
  const std::string worker = host_ + ":" + std::to_string(getpid()) + ":" + std::to_string(index);
  // A lease outlives any check; past it, the run is taken to belong to a checker that died.
  const long long lease = (settings_.checkSeconds + 60) * 1000ll;
  long long lastRecover = 0;
  CheckProcess process(exe_);
  while (!stop_) {
    try {
      if (NowMs() - lastRecover > 5000) {
        store_.RecoverLocal(host_);
        lastRecover = NowMs();
      }
      auto run = store_.Claim(worker, NowMs(), lease);
      if (!run) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      Outcome o = process.Check(run->body, settings_);
      // A run whose check failed goes back up to attempts 2; past that it is refused as "could not
      // be checked".
      if (o.retry && run->attempts < 3) {
        std::fprintf(stderr, "zandrolux-server: run %s: the check failed; it goes back to the queue\n",
                     run->id.c_str());
        store_.Release(run->id, worker);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        continue;
      }
      if (o.retry) o.line = "the run could not be checked";
      // Only a reproduced run scoring exactly its claim is accepted, and it is stored with an
      // empty reason.
      const bool accepted = o.reproduced && o.score == run->claimed;
      if (o.reproduced && !accepted) o.line = "the check reproduced another score than the run claims";
      // The line is logged only when Finish returns true.
      if (store_.Finish(run->id, worker, accepted, o.score, accepted ? "" : o.line, NowMs())) {
        std::fprintf(stderr, "zandrolux-server: run %s %s: %s\n", run->id.c_str(),
                     accepted ? "accepted" : "refused", o.line.c_str());
      }
    } catch (const std::exception& e) {
      // The claim is not released here; the pause keeps a failing Store from spinning the loop.
      std::fprintf(stderr, "zandrolux-server: checker: %s\n", e.what());
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
  }
}

}  // namespace zxserver
