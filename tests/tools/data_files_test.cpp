// Checks the generated data folder: every image the loader asks for exists at all three resolution
// levels with room for its frames, the font has its glyphs and icons, and every sound effect is a
// clean 16-bit mono 44.1 kHz WAV at a sensible level.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/framework.h"
#include "tools/png_pixels.h"

namespace {

struct SheetExpectation {
  const char* base;
  int frameW, frameH, frames;
};

// Every image file the staged loader reads, with its frame size in virtual units.
const SheetExpectation kImages[] = {
    {"sprt_0", 40, 40, 64},   {"sprt_1", 40, 40, 64},
    {"sprt_2", 40, 40, 64},   {"sprt_3", 40, 40, 64},
    {"sprt_4", 40, 40, 64},   {"sprt_5", 40, 40, 64},
    {"pop", 8, 8, 16},        {"heart", 32, 32, 1},
    {"games", 32, 32, 64},    {"bars", 128, 32, 16},
    {"BadgesA", 64, 64, 64},  {"fonts/shadow_editundo", 16, 16, 128},
    {"common/Testcard_Circle", 256, 256, 1}, {"common/QeltLogo", 256, 256, 1},
    {"common/dpad", 32, 32, 16}, {"common/Buttons", 64, 64, 16},
    {"parts", 8, 8, 256},     {"common/icons", 32, 32, 16},
    {"logo", 256, 128, 1},    {"menu", 256, 256, 4},
};

TEST(DataFiles, EveryImageExistsAtThreeLevelsWithItsFrames) {
  const struct {
    const char* suffix;
    int level;
  } levels[] = {{"", 1}, {"-hd", 2}, {"-hd2", 4}};
  for (const SheetExpectation& img : kImages) {
    int baseW = 0, baseH = 0;
    for (const auto& lv : levels) {
      const std::string path = DataPath() + img.base + lv.suffix + ".png";
      SCOPED_TRACE(path);
      int w = 0, h = 0, comp = 0;
      if (!stbi_info(path.c_str(), &w, &h, &comp)) {
        ADD_FAILURE() << "missing or unreadable";
        continue;
      }
      const int fw = img.frameW * lv.level, fh = img.frameH * lv.level;
      EXPECT_EQ(w % fw, 0) << "width " << w << " is not a multiple of the frame width " << fw;
      EXPECT_EQ(h % fh, 0) << "height " << h << " is not a multiple of the frame height " << fh;
      EXPECT_GE((w / fw) * (h / fh), img.frames) << w << " x " << h << " holds too few frames";
      // All three files must hold the same picture at their own density.
      if (lv.level == 1) {
        baseW = w, baseH = h;
      } else if (baseW > 0) {
        EXPECT_EQ(w, baseW * lv.level);
        EXPECT_EQ(h, baseH * lv.level);
      }
    }
  }
}

TEST(DataFiles, FontHasWhiteGlyphsWithDarkShadowsAndTheButtonIcons) {
  const Pixels font = LoadPng(DataPath() + "fonts/shadow_editundo.png");
  ASSERT_EQ(font.w, 256);
  ASSERT_EQ(font.h, 128);
  auto frameStats = [&](int frame, int& white, int& dark) {
    white = dark = 0;
    const int ox = (frame % 16) * 16, oy = (frame / 16) * 16;
    for (int y = 0; y < 16; y++) {
      for (int x = 0; x < 16; x++) {
        const unsigned char* p = font.at(ox + x, oy + y);
        if (p[3] == 0) continue;
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) white++;
        if (p[0] < 64 && p[1] < 64 && p[2] < 80) dark++;
      }
    }
  };
  int white = 0, dark = 0;
  frameStats(0, white, dark);
  EXPECT_EQ(white + dark, 0) << "the space must be blank";
  // Every printable character and every icon is drawn: white ink that a tint can colour, and a
  // shadow that stays dark under any tint.
  std::vector<int> drawn;
  for (int f = 1; f <= 94; f++) drawn.push_back(f);
  for (int f = 96; f <= 108; f++) drawn.push_back(f);
  for (int f = 112; f <= 124; f++) drawn.push_back(f);
  for (int f : drawn) {
    frameStats(f, white, dark);
    EXPECT_GT(white, 0) << "frame " << f << " has no white ink";
    EXPECT_GT(dark, 0) << "frame " << f << " has no dark shadow";
  }
  // The pad and keyboard icon of one button differ.
  const int padX = (97 % 16) * 16, padY = (97 / 16) * 16, keyX = (113 % 16) * 16, keyY = (113 / 16) * 16;
  bool differ = false;
  for (int y = 0; y < 16 && !differ; y++)
    for (int x = 0; x < 16 && !differ; x++)
      differ = std::memcmp(font.at(padX + x, padY + y), font.at(keyX + x, keyY + y), 4) != 0;
  EXPECT_TRUE(differ);

  // The larger files are exact pixel enlargements, so the font stays crisp.
  for (int level : {2, 4}) {
    const Pixels big = LoadPng(DataPath() + (level == 2 ? "fonts/shadow_editundo-hd.png" : "fonts/shadow_editundo-hd2.png"));
    ASSERT_EQ(big.w, 256 * level);
    ASSERT_EQ(big.h, 128 * level);
    int mismatches = 0;
    for (int y = 0; y < big.h; y++)
      for (int x = 0; x < big.w; x++)
        if (std::memcmp(big.at(x, y), font.at(x / level, y / level), 4) != 0) mismatches++;
    EXPECT_EQ(mismatches, 0) << "level " << level;
  }
}

struct Wav {
  bool ok = false;
  std::string error;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | p[i];
  return v;
}

Wav ReadWav(const std::string& path) {
  Wav wav;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    wav.error = "missing";
    return wav;
  }
  std::vector<unsigned char> bytes;
  unsigned char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
    wav.error = "not a RIFF WAVE file";
    return wav;
  }
  bool haveFmt = false;
  for (size_t pos = 12; pos + 8 <= bytes.size();) {
    const uint32_t size = Le(&bytes[pos + 4], 4);
    const size_t body = pos + 8;
    if (body + size > bytes.size()) {
      wav.error = "truncated chunk";
      return wav;
    }
    if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16) {
      wav.format = static_cast<int>(Le(&bytes[body], 2));
      wav.channels = static_cast<int>(Le(&bytes[body + 2], 2));
      wav.rate = static_cast<int>(Le(&bytes[body + 4], 4));
      wav.bits = static_cast<int>(Le(&bytes[body + 14], 2));
      haveFmt = true;
    } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
      for (size_t i = 0; i + 1 < size; i += 2)
        wav.samples.push_back(static_cast<int16_t>(Le(&bytes[body + i], 2)));
    }
    pos = body + size + (size & 1);
  }
  wav.ok = haveFmt && !wav.samples.empty();
  if (!wav.ok) wav.error = "no fmt or no samples";
  return wav;
}

// Format, level and length rules shared by every effect, shared or a game's own.
void ExpectCleanEffect(const std::string& path, double minSeconds, double maxSeconds) {
  SCOPED_TRACE(path);
  const Wav wav = ReadWav(path);
  ASSERT_TRUE(wav.ok) << wav.error;
  EXPECT_EQ(wav.format, 1);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.rate, 44100);
  EXPECT_EQ(wav.bits, 16);
  int peak = 0;
  for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LT(peak, 32767) << "the sound clips";
  const double dbfs = 20 * std::log10(std::max(peak, 1) / 32768.0);
  EXPECT_GE(dbfs, -6.0);
  EXPECT_LE(dbfs, -1.0);
  const double seconds = wav.samples.size() / 44100.0;
  EXPECT_GE(seconds, minSeconds);
  EXPECT_LE(seconds, maxSeconds);
  // It starts and ends in silence, so cutting it off or starting it never clicks.
  EXPECT_LT(std::abs(static_cast<int>(wav.samples.front())), 200);
  EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), 200);
}

TEST(DataFiles, SharedSoundsAreCleanAndShort) {
  const int effects[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 95, 98, 99};
  for (int n : effects) {
    char name[32];
    std::snprintf(name, sizeof name, "sfx/%03d.wav", n);
    ExpectCleanEffect(DataPath() + name, 0.04, 0.65);
  }
  ExpectCleanEffect(DataPath() + "sfx/096.wav", 2.0, 3.2);  // the start-up jingle
}

TEST(DataFiles, EveryGamesOwnSoundIsClean) {
  const std::filesystem::path sfx = DataPath() + "sfx";
  std::error_code ec;
  for (const auto& dir : std::filesystem::directory_iterator(sfx, ec)) {
    if (!dir.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(dir.path()))
      if (file.path().extension() == ".wav") ExpectCleanEffect(file.path().string(), 0.04, 1.0);
  }
}

}  // namespace
