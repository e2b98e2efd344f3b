// The image loader's worker thread: decodes queued sheets one after another, off the main thread.
// No GL here (the main thread uploads what it finishes) and no file format either: the decoding
// step is handed in, so the worker's own rules can be tried without a window.
//
// Jobs run in the order they were queued. A job discarded while queued is taken off the queue;
// one discarded while it decodes is thrown away when it is done; results not yet picked up are
// dropped. Freeing a big decoded sheet costs a few milliseconds, so the main thread hands pixels
// it no longer needs back to the worker to free. A decode that fails (out of memory, say) gives
// a result with an error instead of ending the game, and a worker that cannot start refuses jobs.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gl/sheet.h"

namespace zxglfw {

struct Job {
  uint64_t ticket;
  std::string path;
  TileGrid grid;  // with the sheet size the header gave
  std::vector<MipAtlas> atlases = {};  // where each tile's levels go in its texture
};

struct Decoded {
  uint64_t ticket = 0;
  bool ok = false;
  std::vector<Chain> chains;     // one per tile
  std::vector<FrameTrim> trims;  // the visible part of every frame
  std::vector<unsigned> textures;  // per tile, when the decoder could already upload them
  std::string path;
  std::string error;  // why the decode broke off (not set for a merely damaged file)
};

class ImageWorker {
 public:
  using Decoder = std::function<Decoded(const Job&)>;
  // Told of every result thrown away (on whichever thread throws it away), to let go of what
  // the decoder made besides pixels.
  using Dropper = std::function<void(Decoded&)>;
  using Starter = std::function<std::thread(std::function<void()>)>;

  explicit ImageWorker(
      Decoder decode, Starter start = [](std::function<void()> run) { return std::thread(std::move(run)); },
      Dropper drop = [](Decoded&) {})
      : decode_(std::move(decode)), start_(std::move(start)), drop_(std::move(drop)) {}
  ~ImageWorker() { Stop(); }
  ImageWorker(const ImageWorker&) = delete;
  ImageWorker& operator=(const ImageWorker&) = delete;

  // Queues a decode, starting the worker with the first one. False when the worker cannot be
  // started (the job is dropped); `why` then says what went wrong.
  bool Queue(Job job, std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) {
      stopping_ = false;
      try {
        thread_ = start_([this] { Run(); });
      } catch (const std::exception& e) {
        why = e.what();
        return false;
      }
      if (!thread_.joinable()) {
        why = "no thread";
        return false;
      }
    }
    jobs_.push_back(std::move(job));
    wake_.notify_one();
    return true;
  }

  void Cancel(uint64_t ticket) {
    std::vector<Chain> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
        if (it->ticket == ticket) {
          jobs_.erase(it);
          return;
        }
      }
      if (current_ == ticket) {
        currentCancelled_ = true;
        return;
      }
      for (auto it = done_.begin(); it != done_.end(); ++it) {
        if (it->ticket == ticket) {
          drop_(*it);
          dropped = std::move(it->chains);
          done_.erase(it);
          break;
        }
      }
    }
    Recycle(std::move(dropped));
  }

  void CancelAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
    if (current_ != 0) currentCancelled_ = true;
    for (Decoded& d : done_) {
      drop_(d);
      garbage_.push_back(std::move(d.chains));
    }
    done_.clear();
    if (!garbage_.empty()) wake_.notify_one();
  }

  // Takes the results finished so far, in the order they were queued.
  void TakeDone(std::deque<Decoded>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!done_.empty()) {
      out.push_back(std::move(done_.front()));
      done_.pop_front();
    }
  }

  void Recycle(std::vector<Chain> chains) {
    if (chains.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;  // freed here, on the way out
    garbage_.push_back(std::move(chains));
    wake_.notify_one();
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) return;
      stopping_ = true;
      jobs_.clear();
      if (current_ != 0) currentCancelled_ = true;
      wake_.notify_one();
    }
    thread_.join();
    thread_ = std::thread();
    for (Decoded& d : done_) drop_(d);
    done_.clear();
    garbage_.clear();
  }

 private:
  // The decode, with anything it throws turned into a failed result.
  Decoded DecodeGuarded(const Job& job) {
    Decoded out;
    try {
      out = decode_(job);
    } catch (const std::bad_alloc&) {
      out = Decoded{};
      out.error = "out of memory";
    } catch (const std::exception& e) {
      out = Decoded{};
      out.error = e.what();
    } catch (...) {
      out = Decoded{};
      out.error = "unknown failure";
    }
    out.ticket = job.ticket;
    out.path = job.path;
    if (!out.error.empty()) out.ok = false;
    return out;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty() || !garbage_.empty(); });
      if (!garbage_.empty()) {
        std::vector<std::vector<Chain>> freeing;
        freeing.swap(garbage_);
        lock.unlock();
        freeing.clear();
        lock.lock();
        continue;
      }
      if (stopping_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      current_ = job.ticket;
      currentCancelled_ = false;
      lock.unlock();
      Decoded result = DecodeGuarded(job);
      lock.lock();
      current_ = 0;
      if (currentCancelled_) {
        lock.unlock();
        drop_(result);
        result = Decoded{};  // freed outside the lock
        lock.lock();
      } else {
        done_.push_back(std::move(result));
      }
    }
  }

  Decoder decode_;
  Starter start_;
  Dropper drop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool stopping_ = false;
  std::deque<Job> jobs_;
  std::deque<Decoded> done_;
  std::vector<std::vector<Chain>> garbage_;
  uint64_t current_ = 0;  // ticket being decoded, 0 when idle
  bool currentCancelled_ = false;
};

}  // namespace zxglfw
