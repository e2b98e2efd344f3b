// calloc for the browser build. The game asks for tens of megabytes of zeroed tables as it starts
// (a game's grid store alone is 20 MB), and the C library's calloc clears them a word at a time,
// touching every page: a tenth of a second on the start's path. WebAssembly memory is zero when it
// is new, and the allocator here never gives memory back below its break (it cannot trim), so
// whatever part of a block lies above the break as it was before the block was taken has never
// been used and is cleared already; only the part below it is cleared here, with one bulk-memory
// instruction (web.cmake). The C library's own calloc gives way to this one.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" void* calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  const size_t bytes = count * size;
  const auto fresh = reinterpret_cast<uintptr_t>(sbrk(0));  // everything from here up is unused
  void* p = std::malloc(bytes);
  if (p == nullptr) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(p);
  if (start < fresh) std::memset(p, 0, fresh - start < bytes ? fresh - start : bytes);
  return p;
}
