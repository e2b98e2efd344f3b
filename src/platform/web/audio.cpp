// Sound of the browser backend: OpenAL (the browser's Web Audio underneath) with 32 channels, one
// source each, as on the desktop: rate is the pitch, volume the gain, pan a position on a circle
// around the listener. The game's effects are 16-bit PCM WAV files, read here without a library.
// Browsers allow sound only from the player's first key press, click or touch, so the device opens
// then (opening it earlier would also hold up the start: a second or more on some systems); sounds
// loaded before wait for it with their samples, and until then every call is silent. Without Web
// Audio every call stays silent and the game runs on.
#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/framework.h"
#include "platform/glfw/rules.h"
#include "platform/web/internal.h"

namespace zxweb {
namespace {

constexpr int kChannels = 32;

struct Sound {
  bool used = false;
  unsigned buffer = 0;  // 0 until the device is open (or when it refused the samples)
  std::vector<int16_t> pending;  // loaded before the device opened: the samples wait here
  int channels = 0, rate = 0;
};

struct Audio {
  bool tried = false;  // the device has been asked for (it is only asked once)
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  unsigned sources[kChannels] = {};
  bool haveSource[kChannels] = {};
  std::vector<Sound> sounds = std::vector<Sound>(1);  // by handle; entry 0 is never used
};

Audio& A() {
  static Audio a;
  return a;
}

bool ValidChannel(int channel) { return channel >= 0 && channel < kChannels && A().haveSource[channel]; }

Sound* FindSound(SoundHandle handle) {
  auto& sounds = A().sounds;
  if (handle <= 0 || handle >= static_cast<int>(sounds.size()) || !sounds[handle].used) return nullptr;
  return &sounds[handle];
}

// A buffer of 16-bit samples on the device; 0 when the device refuses it.
unsigned MakeBuffer(const std::vector<int16_t>& samples, int channels, int rate) {
  unsigned buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The samples of a 16-bit PCM WAV file, mono or stereo; false for anything else.
bool ReadWav(const std::string& path, std::vector<int16_t>& samples, int& channels, int& rate) {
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

}  // namespace

void StartAudio() {
  Audio& a = A();
  if (a.tried) return;
  a.tried = true;
  a.device = alcOpenDevice(nullptr);
  if (a.device != nullptr) a.context = alcCreateContext(a.device, nullptr);
  if (a.context == nullptr || !alcMakeContextCurrent(a.context)) {
    if (a.context != nullptr) alcDestroyContext(a.context);
    if (a.device != nullptr) alcCloseDevice(a.device);
    a.context = nullptr;
    a.device = nullptr;
    for (Sound& sound : a.sounds) sound.pending = {};
    Print("no audio device: sound is off");
    return;
  }
  for (int c = 0; c < kChannels; c++) {
    alGetError();
    alGenSources(1, &a.sources[c]);
    if (alGetError() != AL_NO_ERROR) break;
    a.haveSource[c] = true;
    alSourcei(a.sources[c], AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(a.sources[c], AL_POSITION, 0, 0, -1);
  }
  for (Sound& sound : a.sounds) {
    if (sound.used && !sound.pending.empty()) sound.buffer = MakeBuffer(sound.pending, sound.channels, sound.rate);
    sound.pending = {};
  }
}

}  // namespace zxweb

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework sound operations
// ---------------------------------------------------------------------------------------------

using zxweb::A;

SoundHandle LoadSound(const std::string& path) {
  zxweb::Sound sound;
  if (!zxweb::ReadWav(DataPath() + path, sound.pending, sound.channels, sound.rate)) return 0;
  sound.used = true;
  zxweb::Audio& a = A();
  if (a.context != nullptr) {
    sound.buffer = zxweb::MakeBuffer(sound.pending, sound.channels, sound.rate);
    if (sound.buffer == 0) return 0;
    sound.pending = {};
  } else if (a.tried) {
    sound.pending = {};  // no device will come: the sound plays silently
  }
  for (size_t i = 1; i < a.sounds.size(); i++) {
    if (!a.sounds[i].used) {
      a.sounds[i] = std::move(sound);
      return static_cast<SoundHandle>(i);
    }
  }
  a.sounds.push_back(std::move(sound));
  return static_cast<SoundHandle>(a.sounds.size() - 1);
}

void DiscardSound(SoundHandle handle) {
  zxweb::Sound* sound = zxweb::FindSound(handle);
  if (sound == nullptr) return;
  if (sound->buffer != 0) {
    // A buffer still attached to a source cannot be deleted: detach it wherever it plays.
    for (int c = 0; c < zxweb::kChannels; c++) {
      if (!zxweb::ValidChannel(c)) continue;
      ALint attached = 0;
      alGetSourcei(A().sources[c], AL_BUFFER, &attached);
      if (static_cast<unsigned>(attached) == sound->buffer) {
        alSourceStop(A().sources[c]);
        alSourcei(A().sources[c], AL_BUFFER, 0);
      }
    }
    alDeleteBuffers(1, &sound->buffer);
  }
  *sound = zxweb::Sound{};
}

void PlaySound(SoundHandle handle, int channel, int flags) {
  const zxweb::Sound* sound = zxweb::FindSound(handle);
  if (sound == nullptr || !zxweb::ValidChannel(channel) || sound->buffer == 0) return;
  const unsigned source = A().sources[channel];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
  alSourcei(source, AL_LOOPING, (flags & 1) ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
}

void StopChannel(int channel) {
  if (!zxweb::ValidChannel(channel)) return;
  alSourceStop(A().sources[channel]);
}

void SetChannelRate(int channel, float rate) {
  if (!zxweb::ValidChannel(channel)) return;
  if (!std::isfinite(rate)) rate = 1;
  alSourcef(A().sources[channel], AL_PITCH, std::fmax(0.01f, std::fmin(rate, 16.0f)));
}

void SetChannelVolume(int channel, float volume) {
  if (!zxweb::ValidChannel(channel)) return;
  if (!std::isfinite(volume)) volume = 0;
  alSourcef(A().sources[channel], AL_GAIN, std::fmax(0.0f, volume));
}

void SetChannelPan(int channel, float pan) {
  if (!zxweb::ValidChannel(channel)) return;
  float x = 0, z = -1;
  zxglfw::PanPosition(pan, x, z);
  alSource3f(A().sources[channel], AL_POSITION, x, 0, z);
}

// Nothing is ever streamed, so there is no music to stop.
void StopMusic() {}
