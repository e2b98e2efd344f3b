// Checking runs off the request path. The game core keeps process-wide state, so every check is a
// child process (this program with --check-one) that plays the run and prints its verdict; the
// parent stops it when it outlives its time, and a crash takes only the child.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "server/settings.h"
#include "server/store.h"

namespace zxserver {

struct Outcome {
  bool reproduced = false;
  int score = 0;
  std::string line;
  bool retry = false;  // the check itself failed (could not start, crashed): try it again later
};

// A child process of `exe` that checks runs one after another (each on a freshly booted game),
// replaced when a check outlives its time, fails, or after `checksPerProcess` checks.
class CheckProcess {
 public:
  explicit CheckProcess(std::string exe) : exe_(std::move(exe)) {}
  ~CheckProcess();
  Outcome Check(const std::string& body, const Settings& s);

 private:
  bool Spawn(const Settings& s);
  void Close();
  std::string exe_;
  int pid_ = -1, in_ = -1, out_ = -1, checks_ = 0;
};

// One check in a process of its own.
Outcome CheckInChild(const std::string& exe, const std::string& body, const Settings& s);

// The child's side: reads runs on stdin ("<bytes>\n" and the bytes), prints for each
// "<reproduced 0|1> <score>\n<line>\n".
int CheckOneMain(const Settings& s);

// Checker threads, each claiming queued runs from the store one at a time until stopped.
class CheckerPool {
 public:
  CheckerPool(Store& store, const Settings& s, std::string exe);
  ~CheckerPool();
  void Start(int threads);
  void Stop();

 private:
  void Loop(int index);
  Store& store_;
  Settings settings_;
  std::string exe_, host_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

long long NowMs();
std::string HostName();

}  // namespace zxserver
