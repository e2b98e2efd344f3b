// The fixed-size arrays that hold all game state. Created zero-filled once, never resized.
// Debug and sanitizer builds check every index and abort with the array's name; release
// builds compile to a plain access.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

template <typename T, int N>
class FixedArray {
 public:
  explicit FixedArray(const char* name) : name_(name), data_(std::make_unique<T[]>(N)) {}

  T& operator[](int i) {
    check(i);
    return data_[i];
  }
  const T& operator[](int i) const {
    check(i);
    return data_[i];
  }

  static constexpr int size() { return N; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  void fill(const T& v) {
    for (int i = 0; i < N; i++) data_[i] = v;
  }
  void fill(int from, int to, const T& v) {  // inclusive range
    for (int i = from; i <= to; i++) (*this)[i] = v;
  }

 private:
  void check([[maybe_unused]] int i) const {
#if defined(ZX_CHECKED)
    if (i < 0 || i >= N) {
      std::fprintf(stderr, "index %d out of range for %s[%d]\n", i, name_, N);
      std::abort();
    }
#endif
  }

  const char* name_;
  std::unique_ptr<T[]> data_;
};
