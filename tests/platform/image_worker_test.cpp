// The image loader's worker thread: a decode that runs out of memory or fails otherwise leaves
// that one image empty with a reason, the worker carries on with the next, and a worker thread
// that cannot be started refuses the job instead of ending the game.
#include "platform/glfw/image_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace zxglfw;

namespace {

Job JobFor(uint64_t ticket, const std::string& path) {
  return Job{ticket, path, PlanTiles(8, 8, 8, 8, 1024)};
}

// Waits until `count` results are in (giving up after half a minute, however busy the machine).
std::deque<Decoded> Collect(ImageWorker& worker, size_t count) {
  std::deque<Decoded> done;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (done.size() < count && std::chrono::steady_clock::now() < until) {
    worker.TakeDone(done);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done;
}

TEST(ImageWorker, AFailedDecodeLeavesThatImageEmptyWithAReasonAndTheNextStillLoads) {
  ImageWorker worker([](const Job& job) -> Decoded {
    if (job.path == "huge.png") throw std::bad_alloc();
    if (job.path == "odd.png") throw std::runtime_error("odd failure");
    Decoded d;
    d.ok = true;
    d.chains.resize(1);
    return d;
  });
  std::string why;
  ASSERT_TRUE(worker.Queue(JobFor(1, "huge.png"), why));
  ASSERT_TRUE(worker.Queue(JobFor(2, "odd.png"), why));
  ASSERT_TRUE(worker.Queue(JobFor(3, "fine.png"), why));
  const std::deque<Decoded> done = Collect(worker, 3);
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0].ticket, 1u);
  EXPECT_FALSE(done[0].ok);
  EXPECT_EQ(done[0].error, "out of memory");
  EXPECT_EQ(done[0].path, "huge.png");
  EXPECT_FALSE(done[1].ok);
  EXPECT_EQ(done[1].error, "odd failure");
  EXPECT_TRUE(done[2].ok);
  EXPECT_EQ(done[2].error, "");
  EXPECT_EQ(done[2].chains.size(), 1u);
}

TEST(ImageWorker, AWorkerThatCannotStartRefusesTheJob) {
  int decodes = 0;
  ImageWorker worker(
      [&decodes](const Job&) {
        decodes++;
        return Decoded{};
      },
      [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      });
  std::string why;
  EXPECT_FALSE(worker.Queue(JobFor(1, "a.png"), why));
  EXPECT_NE(why, "");
  EXPECT_FALSE(worker.Queue(JobFor(2, "b.png"), why));
  std::deque<Decoded> done;
  worker.TakeDone(done);
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(decodes, 0);
  worker.Stop();  // nothing to join
}

}  // namespace

TEST(ImageWorker, EveryTextureADecodeMakesIsTakenOrHandedToTheDropperOnce) {
  // Each decode "makes" a texture named after its ticket. Results cancelled while decoding,
  // cancelled once done, dropped by CancelAll or left over at Stop must come back through the
  // dropper (which of these paths a result takes depends on timing; the sum never does).
  std::mutex mutex;
  std::vector<unsigned> made, dropped;
  std::atomic<bool> release{false};
  ImageWorker worker(
      [&](const Job& job) -> Decoded {
        while (job.ticket == 1 && !release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Decoded d;
        d.ok = true;
        d.textures = {static_cast<unsigned>(job.ticket)};
        std::lock_guard<std::mutex> lock(mutex);
        made.push_back(static_cast<unsigned>(job.ticket));
        return d;
      },
      [](std::function<void()> run) { return std::thread(std::move(run)); },
      [&](Decoded& d) {
        std::lock_guard<std::mutex> lock(mutex);
        dropped.insert(dropped.end(), d.textures.begin(), d.textures.end());
      });
  std::string why;
  std::deque<Decoded> taken;
  ASSERT_TRUE(worker.Queue(JobFor(1, "held.png"), why));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // most likely being decoded now
  worker.Cancel(1);
  release = true;
  ASSERT_TRUE(worker.Queue(JobFor(2, "a.png"), why));
  ASSERT_TRUE(worker.Queue(JobFor(3, "b.png"), why));
  taken = Collect(worker, 1);
  worker.Cancel(3);
  ASSERT_TRUE(worker.Queue(JobFor(4, "c.png"), why));
  ASSERT_TRUE(worker.Queue(JobFor(5, "d.png"), why));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  worker.CancelAll();
  ASSERT_TRUE(worker.Queue(JobFor(6, "e.png"), why));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  worker.Stop();
  std::vector<unsigned> returned = dropped;
  for (const Decoded& d : taken) returned.insert(returned.end(), d.textures.begin(), d.textures.end());
  std::sort(returned.begin(), returned.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(returned, made);
  EXPECT_FALSE(made.empty());
}
