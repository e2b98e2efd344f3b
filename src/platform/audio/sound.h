// The sound core the real backends share (the desktop window and the browser page): OpenAL with
// 32 channels, one source each. Rate is the pitch, volume the gain, pan a position on a circle
// around the listener. Effects are decoded whole into 16-bit buffers. Without an audio device
// every call is silent and the game runs on. A backend only says when the device opens and how a
// file becomes samples; the framework's sound operations are all here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zxsound {

// Sounds loaded from now on keep their samples until the device opens (the browser opens it only
// from the player's first key, click or touch).
void ExpectDevice();

// Asks for the device, once until it is closed; on a thread of its own when `onThread` (some sound
// servers take a while to answer), and then the first call that needs the device waits for it.
// Sounds loaded meanwhile get their buffers once it is there.
void OpenDevice(bool onThread);

// Stops every channel and gives the device back.
void CloseDevice();

// Each backend: the samples of a sound file, mono or stereo (anything wider mixed down to stereo);
// false when the file cannot be read as sound.
bool DecodeSound(const std::string& path, std::vector<int16_t>& samples, int& channels, int& rate);

}  // namespace zxsound
