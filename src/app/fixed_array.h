// The fixed-size arrays that hold all game state. Created zero-filled once, never resized.
// Debug and sanitizer builds check every index and abort with the array's name; release
// builds compile to a plain access.
// Arrays of plain numbers come from calloc, which hands out fresh pages from the system already
// zeroed: the 20 MB grid store then costs nothing at start-up, and its pages are only touched
// (and counted as resident) once a game uses them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

template <typename T, int N>
class FixedArray {
 public:
  explicit FixedArray(const char* name) : name_(name), data_(allocate()) {}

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

  // All-zero bits are the zero value of every arithmetic type, so calloc's memory is zero-filled.
  static constexpr bool kFromCalloc = std::is_arithmetic_v<T>;
  struct Release {
    void operator()(T* p) const {
      if constexpr (kFromCalloc) {
        std::free(p);
      } else {
        delete[] p;
      }
    }
  };
  static T* allocate() {
    if constexpr (kFromCalloc) {
      void* p = std::calloc(N, sizeof(T));
      if (p == nullptr) throw std::bad_alloc();
      return static_cast<T*>(p);
    } else {
      return new T[N]();
    }
  }

  const char* name_;
  std::unique_ptr<T[], Release> data_;
};
