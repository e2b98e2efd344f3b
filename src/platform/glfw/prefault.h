// Makes a large zero-filled block resident on a thread of its own, after a pause. The game's
// grid store (20 MB) comes from calloc untouched, so the start does not pay for its pages; without
// this the first game would, when it clears the store, wait while the system hands them over one
// by one. The contents are never changed, so the block may be in use meanwhile. Where the system
// cannot do this (Linux before 5.14), nothing happens and the first write pays as before.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

class PagesInBackground {
 public:
  PagesInBackground(void* data, size_t bytes, std::chrono::milliseconds pause) {
    try {
      worker_ = std::thread([this, data, bytes, pause] { Run(data, bytes, pause); });
    } catch (const std::system_error&) {
      // No thread to spare: the pages come in when first written, as they would anyway.
    }
  }
  ~PagesInBackground() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }
  PagesInBackground(const PagesInBackground&) = delete;
  PagesInBackground& operator=(const PagesInBackground&) = delete;

 private:
  void Run(void* data, size_t bytes, std::chrono::milliseconds pause) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (wake_.wait_for(lock, pause, [this] { return stop_; })) return;
    }
#ifdef MADV_POPULATE_WRITE
    // Whole pages inside the block only, a megabyte at a time, so a quit never waits long.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t at = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    constexpr uintptr_t kChunk = uintptr_t{1} << 20;
    while (at < end) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
      }
      const uintptr_t n = end - at < kChunk ? end - at : kChunk;
      if (madvise(reinterpret_cast<void*>(at), n, MADV_POPULATE_WRITE) != 0) return;
      at += n;
    }
#else
    (void)data;
    (void)bytes;
#endif
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread worker_;
};
