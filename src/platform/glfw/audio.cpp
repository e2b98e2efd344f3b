// Sound of the real backend: OpenAL Soft with 32 channels, one source each. Effects are decoded
// whole (WAV or Ogg through libsndfile) into 16-bit buffers. Rate is the pitch, volume the gain,
// pan a position on a circle around the listener. Without an audio device every call is silent
// and the game runs on. The device opens on a thread of its own while the window and the game
// start (some sound servers take a while to answer). Sounds loaded meanwhile are decoded at once
// and handed to the device when it is there; the first call that needs the device waits for it.
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/framework.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"

namespace zxglfw {
namespace {

constexpr int kChannels = 32;

struct Sound {
  bool used = false;
  unsigned buffer = 0;  // 0 when there is no device: the sound exists but plays silently
  // Loaded while the device was still opening: the samples wait here for it.
  std::vector<int16_t> pending;
  int channels = 0, rate = 0;
};

struct Audio {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  unsigned sources[kChannels] = {};
  bool haveSource[kChannels] = {};
  std::vector<Sound> sounds = std::vector<Sound>(1);  // entry 0 is never used
};

Audio& A() {
  static Audio a;
  return a;
}

std::thread& Opener() {
  static std::thread opener;
  return opener;
}

std::atomic<bool>& OpenerDone() {
  static std::atomic<bool> done{false};
  return done;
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

// Every use of the device goes through here, so none runs while it is still being opened. Once
// it is open, the sounds loaded meanwhile get their buffers.
void AwaitDevice() {
  if (!Opener().joinable()) return;
  Opener().join();
  for (Sound& s : A().sounds) {
    if (s.used && !s.pending.empty() && A().context != nullptr) {
      s.buffer = MakeBuffer(s.pending, s.channels, s.rate);
    }
    s.pending = {};
  }
}

// Whether the device has been opened (or found missing) by now, without waiting for it.
bool DeviceSettled() {
  return !Opener().joinable() || OpenerDone().load(std::memory_order_acquire);
}

bool On() {
  AwaitDevice();
  return A().context != nullptr;
}

bool ValidChannel(int channel) {
  AwaitDevice();
  return channel >= 0 && channel < kChannels && A().haveSource[channel];
}

Sound* FindSound(SoundHandle handle) {
  auto& sounds = A().sounds;
  if (handle <= 0 || handle >= static_cast<int>(sounds.size()) || !sounds[handle].used) return nullptr;
  return &sounds[handle];
}

// Reads the whole file as 16-bit samples, mixing anything wider than stereo down to stereo.
bool Decode(const std::string& path, std::vector<int16_t>& samples, int& channels, int& rate) {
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

void OpenDevice() {
  Audio& a = A();
  a.device = alcOpenDevice(nullptr);
  if (a.device != nullptr) a.context = alcCreateContext(a.device, nullptr);
  if (a.context == nullptr || !alcMakeContextCurrent(a.context)) {
    if (a.context != nullptr) alcDestroyContext(a.context);
    if (a.device != nullptr) alcCloseDevice(a.device);
    a.context = nullptr;
    a.device = nullptr;
    Print("no audio device: sound is off");
    OpenerDone().store(true, std::memory_order_release);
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
  OpenerDone().store(true, std::memory_order_release);
}

}  // namespace

void InitAudio() {
  if (Opener().joinable() || A().device != nullptr) return;
  OpenerDone().store(false);
  try {
    Opener() = std::thread(OpenDevice);
  } catch (const std::system_error&) {
    OpenDevice();  // no thread to spare: open it here and now
  }
}

void ShutdownAudio() {
  Audio& a = A();
  if (!On()) return;
  for (int c = 0; c < kChannels; c++) {
    if (!a.haveSource[c]) continue;
    alSourceStop(a.sources[c]);
    alDeleteSources(1, &a.sources[c]);
  }
  for (Sound& s : a.sounds) {
    if (s.buffer != 0) alDeleteBuffers(1, &s.buffer);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(a.context);
  alcCloseDevice(a.device);
  a = Audio{};
}

}  // namespace zxglfw

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework sound operations
// ---------------------------------------------------------------------------------------------

using zxglfw::A;

SoundHandle LoadSound(const std::string& path) {
  std::vector<int16_t> samples;
  int channels = 0, rate = 0;
  if (!zxglfw::Decode(DataPath() + path, samples, channels, rate)) return 0;
  zxglfw::Sound sound;
  sound.used = true;
  if (!zxglfw::DeviceSettled()) {
    // The first frames do not wait for a slow sound server: the buffer is made once it answers.
    sound.pending = std::move(samples);
    sound.channels = channels;
    sound.rate = rate;
  } else if (zxglfw::On()) {
    sound.buffer = zxglfw::MakeBuffer(samples, channels, rate);
    if (sound.buffer == 0) return 0;
  }
  auto& sounds = A().sounds;
  for (size_t i = 1; i < sounds.size(); i++) {
    if (!sounds[i].used) {
      sounds[i] = sound;
      return static_cast<SoundHandle>(i);
    }
  }
  sounds.push_back(sound);
  return static_cast<SoundHandle>(sounds.size() - 1);
}

void DiscardSound(SoundHandle handle) {
  zxglfw::Sound* sound = zxglfw::FindSound(handle);
  if (sound == nullptr) return;
  if (sound->buffer != 0) {
    // A buffer still attached to a source cannot be deleted: detach it wherever it plays.
    for (int c = 0; c < zxglfw::kChannels; c++) {
      if (!zxglfw::ValidChannel(c)) continue;
      ALint attached = 0;
      alGetSourcei(A().sources[c], AL_BUFFER, &attached);
      if (static_cast<unsigned>(attached) == sound->buffer) {
        alSourceStop(A().sources[c]);
        alSourcei(A().sources[c], AL_BUFFER, 0);
      }
    }
    alDeleteBuffers(1, &sound->buffer);
  }
  *sound = zxglfw::Sound{};
}

void PlaySound(SoundHandle handle, int channel, int flags) {
  const zxglfw::Sound* sound = zxglfw::FindSound(handle);
  // The channel check comes first: it waits for the device, which may still owe this sound its buffer.
  if (sound == nullptr || !zxglfw::ValidChannel(channel) || sound->buffer == 0) return;
  const unsigned source = A().sources[channel];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
  alSourcei(source, AL_LOOPING, (flags & 1) ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
}

void StopChannel(int channel) {
  if (!zxglfw::ValidChannel(channel)) return;
  alSourceStop(A().sources[channel]);
}

void SetChannelRate(int channel, float rate) {
  if (!zxglfw::ValidChannel(channel)) return;
  if (!std::isfinite(rate)) rate = 1;
  alSourcef(A().sources[channel], AL_PITCH, std::fmax(0.01f, std::fmin(rate, 16.0f)));
}

void SetChannelVolume(int channel, float volume) {
  if (!zxglfw::ValidChannel(channel)) return;
  if (!std::isfinite(volume)) volume = 0;
  alSourcef(A().sources[channel], AL_GAIN, std::fmax(0.0f, volume));
}

void SetChannelPan(int channel, float pan) {
  if (!zxglfw::ValidChannel(channel)) return;
  float x = 0, z = -1;
  zxglfw::PanPosition(pan, x, z);
  alSource3f(A().sources[channel], AL_POSITION, x, 0, z);
}

// Nothing is ever streamed, so there is no music to stop.
void StopMusic() {}
