// How the browser reads a sound: the game's effects are 16-bit PCM WAV files, read here without a
// library (libsndfile is not built for the browser). The channels and the device are the sound
// core's (platform/audio/), as on the desktop.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/audio/sound.h"

namespace zxsound {
namespace {

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// The samples of a 16-bit PCM WAV file, mono or stereo; false for anything else.
bool DecodeSound(const std::string& path, std::vector<int16_t>& samples, int& channels, int& rate) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::vector<unsigned char> bytes;
  unsigned char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
  std::fclose(f);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const size_t size = Le32(chunk + 4);
    if (size > bytes.size() - at - 8) return false;
    const unsigned char* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      const int format = Le16(body), bits = Le16(body + 14);
      channels = Le16(body + 2);
      rate = static_cast<int>(Le32(body + 4));
      haveFormat = format == 1 && bits == 16 && (channels == 1 || channels == 2) && rate > 0;
      if (!haveFormat) return false;
    } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
      samples.resize(size / 2);
      for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(Le16(body + 2 * i));
      return true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  return false;
}

}  // namespace zxsound
