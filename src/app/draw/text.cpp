// Bitmap text: lays a UTF-8 string out glyph by glyph from the 128-frame font, one draw-list
// image entry per visible glyph, stamped with the current draw state. "\n" (a backslash and an n)
// breaks the line and "¬" + letter shows a pad button or keyboard key icon. Codes above 159 have
// no glyph: they leave a gap. Also the right-justified number formatting used by every score line.
#include <cmath>

#include "app/app.h"
#include "services/maths.h"

namespace {

constexpr int kEscape = 0xAC;      // "¬" introduces a button icon
constexpr int kKeyIconShift = 16;  // keyboard key icons sit 16 frames after the pad icons

// sin and cos of an angle in degrees, exact at the quarter turns so unrotated and quarter-turned
// text lands on whole units instead of drifting by float noise.
void sinCosDeg(float deg, float& s, float& c) {
  float m = std::fmod(deg, 360.0f);
  if (m < 0) m += 360.0f;
  if (m == 0.0f) {
    s = 0;
    c = 1;
    return;
  }
  if (m == 90.0f) {
    s = 1;
    c = 0;
    return;
  }
  if (m == 180.0f) {
    s = 0;
    c = -1;
    return;
  }
  if (m == 270.0f) {
    s = -1;
    c = 0;
    return;
  }
  const double r = m * 3.14159265358979323846 / 180.0;
  s = static_cast<float>(maths::Sin(r));
  c = static_cast<float>(maths::Cos(r));
}

// Next code point at i. A byte that does not start a well-formed sequence stands for itself, so
// a stray Latin-1 byte still takes one character cell.
int decodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int need = 0;
  int cp = 0;
  if (b0 < 0x80) {
    i++;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    need = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 3;
    cp = b0 & 0x07;
  } else {
    i++;
    return b0;
  }
  if (i + need >= s.size()) {  // cut short at the end of the text
    i++;
    return b0;
  }
  for (int k = 1; k <= need; k++) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      i++;
      return b0;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += need + 1;
  return cp;
}

int letterAdjust(int c) {
  switch (c) {
    case 'w':
    case 'm': return 2;
    case 'W':
    case 'M': return 1;
    case 'i':
    case 'f':
    case 'l': return -3;
    case 'j':
    case 's':
    case 'k':
    case 'r':
    case 'z':
    case 't':
    case 'n': return -1;
    default: return 0;
  }
}

// Pad icon frame of the letter after "¬"; any other letter uses its own code.
int iconFrame(int letter) {
  switch (letter) {
    case 'J': return 96;
    case 'K': return 97;
    case 'L': return 98;
    case 'I': return 99;
    case 'U': return 100;
    case 'O': return 101;
    case 'Q': return 102;
    case 'E': return 103;
    case 'F': return 104;
    case 'W': return 105;
    case 'S': return 106;
    case 'A': return 107;
    case 'D': return 108;
    default: return letter;
  }
}

struct Token {
  enum Kind { kGlyph, kIcon, kLineBreak, kNul } kind;
  int frame;   // font frame (before the keyboard shift for icons)
  int adjust;  // spacing adjustment when laid out
};

// One character cell of the text. lineBreaks = false reads "\n" as two ordinary characters,
// which is how the width measurement sees it.
Token nextToken(const std::string& s, size_t& i, bool lineBreaks) {
  if (lineBreaks && s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
    i += 2;
    return {Token::kLineBreak, 0, 0};
  }
  const int c = decodeUtf8(s, i);
  if (c == kEscape && i < s.size()) {
    const int letter = decodeUtf8(s, i);
    return {Token::kIcon, iconFrame(letter), (letter == 'U' || letter == 'O') ? 6 : 4};
  }
  if (c == 0) return {Token::kNul, 0, 0};
  return {Token::kGlyph, c - 32, letterAdjust(c)};
}

}  // namespace

int c_MyApp::p_Text(float x, float y, const std::string& text, float alignX, float alignY) {
  // Width of the text with its leading space, without its last character. The glyphs are drawn
  // centred on the pen, so this is the distance from the first pen stop to the last.
  int width = 0;
  {
    float pending = 7 * m_SizeX;  // the leading space
    for (size_t i = 0; i < text.size();) {
      const Token t = nextToken(text, i, false);
      width = static_cast<int>(static_cast<float>(width) + pending);
      pending = (7 + (t.kind == Token::kIcon ? 2 : t.adjust)) * m_SizeX;
    }
  }

  const float r = m_Rot;
  const float lineH = 10 * m_SizeY;
  const float vAlign = (alignY - 1) / 2;
  float sa, ca, sb, cb;
  sinCosDeg(-r - 90, sa, ca);
  sinCosDeg(-r, sb, cb);
  const float x0 = x + sa * width * alignX / 2 + sb * lineH * vAlign;
  const float y0 = y - ca * width * alignX / 2 - cb * lineH * vAlign;

  float stepX, stepY;  // baseline direction
  sinCosDeg(90 - r, stepX, stepY);
  stepY = -stepY;
  float downX, downY;  // direction of the next line
  sinCosDeg(180 - r, downX, downY);
  downY = -downY;

  float penX = x0 + stepX * 7 * m_SizeX;  // the leading space draws nothing
  float penY = y0 + stepY * 7 * m_SizeX;
  int line = 0;
  for (size_t i = 0; i < text.size();) {
    Token t = nextToken(text, i, true);
    if (t.kind == Token::kLineBreak) {
      line++;
      const float l = line * lineH;
      penX = x0 + downX * l;
      penY = y0 + downY * l;
      continue;
    }
    if (t.kind == Token::kIcon && m_PadControl == 0) t.frame += kKeyIconShift;
    if (t.frame >= 1 && t.frame <= 127) p_DrawImg(m_FontSlot, penX, penY, static_cast<float>(t.frame));
    if (t.kind == Token::kNul) continue;
    const float s = (7 + t.adjust) * m_SizeX;
    penX += stepX * s;
    penY += stepY * s;
  }
  return 0;
}

std::string c_MyApp::p_rstr(int value, int width, const std::string& pad) {
  if (width <= 0) return "";
  std::string out;
  for (int i = 0; i <= width; i++) out += pad;
  out += std::to_string(value);
  if (static_cast<int>(out.size()) <= width) return out;
  return out.substr(out.size() - width);
}
