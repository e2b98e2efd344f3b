// Bringing a block's pages in the background: every page ends up resident and nothing in the
// block changes, and letting go of it during the pause returns at once instead of waiting it out.
#include "platform/glfw/prefault.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Pages of [data, data + bytes) that are resident now.
size_t ResidentPages(void* data, size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((bytes + page - 1) / page);
  if (mincore(data, bytes, in.data()) != 0) return 0;
  size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

TEST(PagesInBackground, BringsEveryPageInAndChangesNothing) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE)), pages = 1024;
  const size_t bytes = page * pages;
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  auto* bytesOf = static_cast<unsigned char*>(block);
#ifdef MADV_POPULATE_WRITE
  // A probe on the last page: a system without the call leaves the pages to come in when written.
  if (madvise(bytesOf + bytes - page, page, MADV_POPULATE_WRITE) != 0) {
    munmap(block, bytes);
    GTEST_SKIP() << "this system cannot bring pages in ahead (" << std::strerror(errno) << ")";
  }
#else
  munmap(block, bytes);
  GTEST_SKIP() << "built without MADV_POPULATE_WRITE";
#endif
  // Some pages are already in use, with contents that must survive.
  for (size_t p = 0; p < pages; p += 97) std::memset(bytesOf + p * page, static_cast<int>(p % 250) + 1, 64);
  {
    const PagesInBackground warm(block, bytes, std::chrono::milliseconds(0));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ResidentPages(block, bytes) < pages && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  EXPECT_EQ(ResidentPages(block, bytes), pages);
  for (size_t p = 0; p < pages; p++) {
    const unsigned char want = p % 97 == 0 ? static_cast<unsigned char>(p % 250 + 1) : 0;
    if (bytesOf[p * page] != want || bytesOf[p * page + page - 1] != 0) {
      ADD_FAILURE() << "page " << p << " changed";
      break;
    }
  }
  munmap(block, bytes);
}

// Were the pause waited out, this test would hang for an hour.
TEST(PagesInBackground, LettingGoDuringThePauseReturnsAtOnce) {
  std::vector<float> block(1 << 16);
  { const PagesInBackground warm(block.data(), block.size() * sizeof(float), std::chrono::hours(1)); }
  SUCCEED();
}

}  // namespace
