// The sound core: the device, its 32 channels and the table of loaded sounds (see sound.h).
#include "platform/audio/sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include "platform/framework.h"
#include "platform/gl/rules.h"
#include "platform/handles.h"

namespace zxsound {
namespace {

constexpr int kChannels = 32;

struct Sound {
  bool used = false;
  unsigned buffer = 0;  // 0 when there is no device: the sound exists but plays silently
  // Loaded while the device was still to come: the samples wait here for it.
  std::vector<int16_t> pending;
  int channels = 0, rate = 0;
};

// Where the device is: not asked for (sounds load silent), expected later or being opened (sounds
// keep their samples), or opened or found missing.
enum class Device { kNone, kExpected, kOpening, kSettled };

struct Audio {
  Device state = Device::kNone;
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

// Opens the device and its channels. Touches no sound, so it may run on the opener thread.
void Open() {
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

// On the game's thread once the device is open or found missing: the sounds loaded meanwhile get
// their buffers (or play silently).
void Settle() {
  A().state = Device::kSettled;
  for (Sound& s : A().sounds) {
    if (s.used && !s.pending.empty() && A().context != nullptr) {
      s.buffer = MakeBuffer(s.pending, s.channels, s.rate);
    }
    s.pending = {};
  }
}

// Every use of the device goes through here, so none runs while it is still being opened.
void AwaitDevice() {
  if (!Opener().joinable()) return;
  Opener().join();
  Settle();
}

// Whether the device is still to come, without waiting for it.
bool DeviceComing() {
  const Device state = A().state;
  if (state == Device::kExpected) return true;
  return state == Device::kOpening && Opener().joinable() && !OpenerDone().load(std::memory_order_acquire);
}

bool On() {
  AwaitDevice();
  return A().context != nullptr;
}

bool ValidChannel(int channel) {
  AwaitDevice();
  return channel >= 0 && channel < kChannels && A().haveSource[channel];
}

bool Unused(const Sound& s) { return !s.used; }

Sound* FindSound(SoundHandle handle) { return handles::Find(A().sounds, handle, Unused); }

}  // namespace

void ExpectDevice() {
  if (A().state == Device::kNone) A().state = Device::kExpected;
}

void OpenDevice(bool onThread) {
  Audio& a = A();
  if (a.state == Device::kOpening || a.state == Device::kSettled) return;
  a.state = Device::kOpening;
  OpenerDone().store(false);
  if (onThread) {
    try {
      Opener() = std::thread(Open);
      return;
    } catch (const std::system_error&) {
      // no thread to spare: open it here and now
    }
  }
  Open();
  Settle();
}

void CloseDevice() {
  Audio& a = A();
  if (!On()) {
    a.state = Device::kNone;  // found missing: the next opening asks again
    return;
  }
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

}  // namespace zxsound

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework sound operations
// ---------------------------------------------------------------------------------------------

using zxsound::A;

SoundHandle LoadSound(const std::string& path) {
  zxsound::Sound sound;
  if (!zxsound::DecodeSound(DataPath() + path, sound.pending, sound.channels, sound.rate)) return 0;
  sound.used = true;
  if (zxsound::DeviceComing()) {
    // The first frames do not wait for the device: the buffer is made once it is there.
  } else if (zxsound::On()) {
    sound.buffer = zxsound::MakeBuffer(sound.pending, sound.channels, sound.rate);
    if (sound.buffer == 0) return 0;
    sound.pending = {};
  } else {
    sound.pending = {};  // no device: the sound plays silently
  }
  return handles::Add(A().sounds, std::move(sound), zxsound::Unused);
}

void DiscardSound(SoundHandle handle) {
  zxsound::Sound* sound = zxsound::FindSound(handle);
  if (sound == nullptr) return;
  if (sound->buffer != 0) {
    // A buffer still attached to a source cannot be deleted: detach it wherever it plays.
    for (int c = 0; c < zxsound::kChannels; c++) {
      if (!zxsound::ValidChannel(c)) continue;
      ALint attached = 0;
      alGetSourcei(A().sources[c], AL_BUFFER, &attached);
      if (static_cast<unsigned>(attached) == sound->buffer) {
        alSourceStop(A().sources[c]);
        alSourcei(A().sources[c], AL_BUFFER, 0);
      }
    }
    alDeleteBuffers(1, &sound->buffer);
  }
  *sound = zxsound::Sound{};
}

void PlaySound(SoundHandle handle, int channel, int flags) {
  const zxsound::Sound* sound = zxsound::FindSound(handle);
  // The channel check comes first: it waits for the device, which may still owe this sound its buffer.
  if (sound == nullptr || !zxsound::ValidChannel(channel) || sound->buffer == 0) return;
  const unsigned source = A().sources[channel];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
  alSourcei(source, AL_LOOPING, (flags & 1) ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
}

void StopChannel(int channel) {
  if (!zxsound::ValidChannel(channel)) return;
  alSourceStop(A().sources[channel]);
}

void SetChannelRate(int channel, float rate) {
  if (!zxsound::ValidChannel(channel)) return;
  if (!std::isfinite(rate)) rate = 1;
  alSourcef(A().sources[channel], AL_PITCH, std::fmax(0.01f, std::fmin(rate, 16.0f)));
}

void SetChannelVolume(int channel, float volume) {
  if (!zxsound::ValidChannel(channel)) return;
  if (!std::isfinite(volume)) volume = 0;
  alSourcef(A().sources[channel], AL_GAIN, std::fmax(0.0f, volume));
}

void SetChannelPan(int channel, float pan) {
  if (!zxsound::ValidChannel(channel)) return;
  float x = 0, z = -1;
  zxglfw::PanPosition(pan, x, z);
  alSource3f(A().sources[channel], AL_POSITION, x, 0, z);
}

// Nothing is ever streamed, so there is no music to stop.
void StopMusic() {}
