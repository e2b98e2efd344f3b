// How the desktop reads a sound: WAV or Ogg through libsndfile. The channels and the device are
// the sound core's (platform/audio/).
#include <sndfile.h>

#include "platform/audio/sound.h"

namespace zxsound {

// Reads the whole file as 16-bit samples, mixing anything wider than stereo down to stereo.
bool DecodeSound(const std::string& path, std::vector<int16_t>& samples, int& channels, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return false;
  bool ok = info.channels >= 1 && info.samplerate > 0 && info.frames >= 0 && info.frames < (1LL << 28);
  if (ok) {
    std::vector<int16_t> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_short(file, raw.data(), info.frames);
    raw.resize(static_cast<size_t>(got > 0 ? got : 0) * static_cast<size_t>(info.channels));
    rate = info.samplerate;
    if (info.channels <= 2) {
      channels = info.channels;
      samples = std::move(raw);
    } else {
      channels = 2;
      const size_t frames = raw.size() / static_cast<size_t>(info.channels);
      samples.resize(frames * 2);
      for (size_t f = 0; f < frames; f++) {
        samples[2 * f] = raw[f * static_cast<size_t>(info.channels)];
        samples[2 * f + 1] = raw[f * static_cast<size_t>(info.channels) + 1];
      }
    }
  }
  sf_close(file);
  return ok;
}

}  // namespace zxsound
