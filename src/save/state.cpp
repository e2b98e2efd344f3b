// The state string: settings, badge flags and every game's best and recent scores as one line
// of "|"-terminated decimal fields, with a checksum per section. Loading checks each section on
// its own, so a damaged section goes back to its defaults and the others survive. Any string at
// all is safe to load: missing, short, non-numeric or out-of-range fields never do harm.
#include "app/app.h"

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr int kSettingCount = 25;
constexpr int kBadgeWords = 8;
constexpr int kSavedBlocks = 31;   // the string carries 31 score blocks ...
constexpr int kLoadedBlocks = 26;  // ... of which the 26 games' are read back
constexpr int kRecentBase = 260;   // m_Records index of game 1's most recent scores
constexpr int kBlockFields = 21;   // ten (best, recent) pairs and the checksum

// Checksums wrap like 32-bit signed integers; unsigned arithmetic does that without overflow.
using Sum = uint32_t;
Sum u(int v) { return static_cast<Sum>(v); }
int s32(Sum v) { return static_cast<int>(v); }

// atoi on at most the first 63 characters: optional blanks, an optional sign, then digits;
// anything else reads as 0. Values beyond the int range stop at its ends.
int fieldValue(std::string_view part) {
  if (part.size() > 63) part = part.substr(0, 63);
  size_t i = 0;
  while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r'))) i++;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  int64_t magnitude = 0;
  for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; i++) {
    magnitude = magnitude * 10 + (part[i] - '0');
    if (magnitude > int64_t{INT_MAX} + 1) magnitude = int64_t{INT_MAX} + 1;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

void appendField(std::string& out, int value) {
  out += std::to_string(value);
  out += '|';
}

Sum blockChecksumTerm(int g, int k, int best, int recent) {
  return u(k + 4) * u(best) + u(g + 3 + k) * u(recent);
}

}  // namespace

int c_MyApp::p_Save() {
  if (m_Watch) return 0;  // watching a run never changes the saved state
  std::string s;
  s.reserve(8 * (kSettingCount + 1 + kBadgeWords + 1 + kSavedBlocks * kBlockFields));

  Sum sum = 0;
  for (int i = 0; i < kSettingCount; i++) {
    appendField(s, m_Settings[i]);
    sum += u(m_Settings[i]) * u(i);
  }
  appendField(s, s32(sum));

  sum = 0;
  for (int r = 0; r < kBadgeWords; r++) {
    Sum word = 0;
    for (int j = 0; j < 32; j++) {
      if (m_Badges[r * 32 + j]) word |= Sum{1} << j;
    }
    appendField(s, s32(word));
    sum += word;
  }
  appendField(s, s32(sum));

  // Blocks 26..30 lie past the last game; they are written from whatever memory holds there.
  for (int g = 0; g < kSavedBlocks; g++) {
    sum = 0;
    for (int k = 0; k < 10; k++) {
      const int best = m_Records[g * 10 + k];
      const int recent = m_Records[kRecentBase + g * 10 + k];
      appendField(s, best);
      appendField(s, recent);
      sum += blockChecksumTerm(g, k, best, recent);
    }
    appendField(s, s32(sum));
  }

  if (bb_Zandrolux_DebugMode == 1) Print(s);
  SaveState(s);
  return 0;
}

int c_MyApp::p_Load() {
  const std::string state = LoadState();
  if (bb_Zandrolux_DebugMode == 1) Print(state);

  // Only the fields that can be read are kept; the rest are just counted.
  constexpr size_t kMaxUseful = kSettingCount + 1 + kBadgeWords + 1 + kLoadedBlocks * kBlockFields;
  std::vector<std::string_view> parts;
  parts.reserve(kMaxUseful);
  size_t count = 0;
  {
    const std::string_view all(state);
    size_t start = 0;
    for (;;) {
      const size_t bar = all.find('|', start);
      const size_t end = bar == std::string_view::npos ? all.size() : bar;
      if (parts.size() < kMaxUseful) parts.push_back(all.substr(start, end - start));
      count++;
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
  }
  auto value = [&](size_t index) { return fieldValue(parts[index]); };

  // Settings. Without them the string is too short for any later section either: the fields
  // are positional, so nothing after them is read.
  size_t cursor = 0;
  const bool haveSettings = count >= kSettingCount + 1;
  if (haveSettings) {
    Sum sum = 0;
    for (int i = 0; i < kSettingCount; i++) {
      m_Settings[i] = value(static_cast<size_t>(i));
      sum += u(m_Settings[i]) * u(i);
    }
    cursor = kSettingCount;
    const int stored = value(cursor++);
    if (s32(sum) == stored) {
      Print("Settings Loaded");
    } else {
      Print("Settings Checksum Invalid");
      m_Settings.fill(0);
      m_Settings[5] = 1;
    }
  }

  // Limits for the on-screen controls, and the screen margin is never restored.
  if (m_Settings[10] < 64) m_Settings[10] = 64;
  if (m_Settings[11] < 64) m_Settings[11] = 64;
  if (m_Settings[12] < 8) m_Settings[12] = 10;
  m_Settings[14] = 1;
  bb_Zandrolux_overscan = 0;

  if (!haveSettings) return 0;

  if (cursor + kBadgeWords < count) {
    Sum sum = 0;
    for (int r = 0; r < kBadgeWords; r++) {
      const Sum word = u(value(cursor + static_cast<size_t>(r)));
      for (int j = 0; j < 32; j++) m_Badges[r * 32 + j] = ((word >> j) & 1) != 0;
      sum += word;
    }
    const int stored = value(cursor + kBadgeWords);
    cursor += kBadgeWords + 1;
    if (s32(sum) == stored) {
      Print("Badges Loaded");
    } else {
      Print("Badge Checksum Invalid");
      m_Badges.fill(false);
    }
  }

  for (int g = 0; g < kLoadedBlocks && cursor + kBlockFields - 1 < count; g++) {
    Sum sum = 0;
    for (int k = 0; k < 10; k++) {
      const int best = value(cursor + 2 * static_cast<size_t>(k));
      const int recent = value(cursor + 2 * static_cast<size_t>(k) + 1);
      m_Records[g * 10 + k] = best;
      m_Records[kRecentBase + g * 10 + k] = recent;
      sum += blockChecksumTerm(g, k, best, recent);
    }
    const int stored = value(cursor + kBlockFields - 1);
    cursor += kBlockFields;
    if (s32(sum) == stored) {
      Print("Highscore " + std::to_string(g) + " Loaded");
    } else {
      Print("Highscore " + std::to_string(g) + " Checksum Invalid");
      for (int k = 0; k < 10; k++) {
        m_Records[g * 10 + k] = 0;
        m_Records[kRecentBase + g * 10 + k] = 0;
      }
    }
  }
  return 0;
}
