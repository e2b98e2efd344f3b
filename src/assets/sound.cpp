// Sound effects: numbered WAV files in 100 slots ("sfx/007.wav" shared, "sfx/10/021.wav" for
// game J), played on a ring of 24 channels where each new effect cuts off the oldest. The sound
// setting silences every effect. There is no music: only the stop operation exists.
#include "app/app.h"

namespace {
constexpr int kRingSize = 24;  // channels 0..23 of m_Channels take turns
constexpr int kSoundSetting = 5;
}  // namespace

int c_MyApp::p_LoadSFX(int n, int game) {
  DiscardSound(m_Sounds[n]);
  m_Sounds[n] = 0;
  if (game < 0) return 0;
  std::string path = "sfx/";
  if (game > 0) path += p_rstr(game, 2, "0") + "/";
  path += p_rstr(n, 3, "0") + ".wav";
  m_Sounds[n] = LoadSound(path);
  return 0;
}

int c_MyApp::p_PlaySFX(int n, float rate, float volume, float pan) {
  const int mode = m_Settings[kSoundSetting];
  if ((mode != 1 && mode != 2) || m_Sounds[n] == 0) return 0;
  m_LastChannel = (m_LastChannel + 1) % kRingSize;
  const int ch = m_Channels[m_LastChannel];
  StopChannel(ch);
  PlaySound(m_Sounds[n], ch, 0);
  SetChannelRate(ch, rate);
  SetChannelVolume(ch, volume);
  SetChannelPan(ch, pan);
  return 0;
}

int c_MyApp::p_StopTune() {
  StopMusic();
  m_TunePlaying = 0;
  return 0;
}
