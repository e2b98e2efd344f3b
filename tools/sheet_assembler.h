// Merges the games' sprite fragment files into the six 320 x 320 sprite sheets sprt_0..sprt_5.
// A fragment holds top-level <g id="gNNN"> groups drawn in frame-local 0..40 coordinates and an
// optional <defs>; graphic NNN lands in frame NNN % 64 of sheet NNN / 64 (8 x 8 frames of 40).
// The parser only knows what our own hand-written SVG needs: tags, quoted attributes, comments.
#pragma once

#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace zxsheets {

constexpr int kSheets = 6;
constexpr int kFramesPerSheet = 64;
constexpr int kFrame = 40;
constexpr int kColumns = 8;
constexpr int kMaxGraphic = kSheets * kFramesPerSheet - 1;

struct Fragment {
  std::string name;  // shown in error messages
  std::string text;
};

struct Result {
  bool ok = false;
  std::string error;
  std::array<std::string, kSheets> sheets;
};

namespace detail {

struct Tag {
  enum Kind { kOpen, kClose, kSelfClosing, kOther } kind = kOther;
  std::string name;
  size_t begin = 0, end = 0;  // [begin, end) covers the whole tag
};

// Reads the tag or markup that starts at text[pos] == '<'. Returns false on unterminated markup.
inline bool ReadTag(const std::string& text, size_t pos, Tag& tag) {
  tag = Tag{};
  tag.begin = pos;
  auto skipTo = [&](const char* terminator) {
    size_t e = text.find(terminator, pos);
    if (e == std::string::npos) return false;
    tag.end = e + std::string(terminator).size();
    return true;
  };
  if (text.compare(pos, 4, "<!--") == 0) return skipTo("-->");
  if (text.compare(pos, 9, "<![CDATA[") == 0) return skipTo("]]>");
  if (text.compare(pos, 2, "<?") == 0) return skipTo("?>");
  if (text.compare(pos, 2, "<!") == 0) return skipTo(">");
  size_t i = pos + 1;
  if (i < text.size() && text[i] == '/') {
    tag.kind = Tag::kClose;
    i++;
  } else {
    tag.kind = Tag::kOpen;
  }
  size_t nameStart = i;
  while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>' && text[i] != '/') i++;
  tag.name = text.substr(nameStart, i - nameStart);
  char quote = 0;
  for (; i < text.size(); i++) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      if (tag.kind == Tag::kOpen && text[i - 1] == '/') tag.kind = Tag::kSelfClosing;
      tag.end = i + 1;
      return !tag.name.empty();
    }
  }
  return false;
}

// Value of attribute `name` inside the tag text, or "" when absent.
inline std::string Attribute(const std::string& tagText, const std::string& name) {
  size_t from = 0;
  while (true) {
    size_t p = tagText.find(name, from);
    if (p == std::string::npos) return "";
    from = p + 1;
    char before = p > 0 ? tagText[p - 1] : ' ';
    if (!std::isspace(static_cast<unsigned char>(before))) continue;
    size_t q = p + name.size();
    while (q < tagText.size() && std::isspace(static_cast<unsigned char>(tagText[q]))) q++;
    if (q >= tagText.size() || tagText[q] != '=') continue;
    q++;
    while (q < tagText.size() && std::isspace(static_cast<unsigned char>(tagText[q]))) q++;
    if (q >= tagText.size() || (tagText[q] != '"' && tagText[q] != '\'')) return "";
    size_t e = tagText.find(tagText[q], q + 1);
    if (e == std::string::npos) return "";
    return tagText.substr(q + 1, e - q - 1);
  }
}

// Collects every id="..." inside a piece of markup.
inline void CollectIds(const std::string& markup, std::vector<std::string>& ids) {
  size_t pos = 0;
  while ((pos = markup.find('<', pos)) != std::string::npos) {
    Tag tag;
    if (!ReadTag(markup, pos, tag)) return;
    if (tag.kind == Tag::kOpen || tag.kind == Tag::kSelfClosing) {
      std::string id = Attribute(markup.substr(tag.begin, tag.end - tag.begin), "id");
      if (!id.empty()) ids.push_back(id);
    }
    pos = tag.end;
  }
}

// Graphic number of an id "gNNN", or -1 when the id does not have that form.
inline int GraphicNumber(const std::string& id) {
  if (id.size() < 2 || id.size() > 8 || id[0] != 'g') return -1;
  int n = 0;
  for (size_t i = 1; i < id.size(); i++) {
    if (id[i] < '0' || id[i] > '9') return -1;
    n = n * 10 + (id[i] - '0');
  }
  return n;
}

}  // namespace detail

inline Result Assemble(const std::vector<Fragment>& fragments) {
  using detail::Tag;
  Result result;
  std::array<std::string, kSheets> frames;
  std::string defs;
  std::map<int, std::string> graphicOwner;    // graphic number -> fragment name
  std::map<std::string, std::string> idOwner;  // id inside defs or a frame -> fragment name
  auto fail = [&](const Fragment& f, const std::string& message) {
    result.ok = false;
    result.error = f.name + ": " + message;
    return result;
  };
  // Every sheet holds every file's defs and frames, so an id used twice would silently make one
  // game draw with another game's gradient or symbol.
  std::string clash;
  auto claimIds = [&](const Fragment& f, const std::string& markup) {
    std::vector<std::string> ids;
    detail::CollectIds(markup, ids);
    for (const std::string& id : ids) {
      auto [it, fresh] = idOwner.emplace(id, f.name);
      if (!fresh) {
        clash = "id \"" + id + "\" is already used by " + it->second + " (prefix ids with the game letter, e.g. a-flag)";
        return false;
      }
    }
    return true;
  };

  for (const Fragment& f : fragments) {
    const std::string& text = f.text;
    int depth = 0;  // 0 outside <svg>, 1 directly inside it
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
      Tag tag;
      if (!detail::ReadTag(text, pos, tag)) return fail(f, "unterminated tag near offset " + std::to_string(pos));
      if (tag.kind == Tag::kOther) {
        pos = tag.end;
        continue;
      }
      if (depth == 0) {
        if (tag.kind == Tag::kOpen && tag.name == "svg") depth = 1;
        else if (tag.kind != Tag::kClose) return fail(f, "expected an <svg> root element, found <" + tag.name + ">");
        pos = tag.end;
        continue;
      }
      if (tag.kind == Tag::kClose) {
        if (tag.name == "svg") depth = 0;
        pos = tag.end;
        continue;
      }
      // An element directly inside <svg>: find its matching close tag, counting nesting. A
      // self-closing element is its own end (an empty <g id="g10"/> still claims graphic 10).
      size_t inner = tag.end;
      int nest = tag.kind == Tag::kSelfClosing ? 0 : 1;
      size_t scan = inner;
      Tag t = tag;
      while (nest > 0) {
        scan = text.find('<', scan);
        if (scan == std::string::npos) return fail(f, "<" + tag.name + "> is never closed");
        if (!detail::ReadTag(text, scan, t)) return fail(f, "unterminated tag near offset " + std::to_string(scan));
        if (t.name == tag.name) {
          if (t.kind == Tag::kOpen) nest++;
          else if (t.kind == Tag::kClose) nest--;
        }
        scan = t.end;
      }
      const std::string openText = text.substr(tag.begin, tag.end - tag.begin);
      if (tag.name == "defs") {
        std::string body = tag.kind == Tag::kSelfClosing ? "" : text.substr(inner, t.begin - inner);
        if (!claimIds(f, body)) return fail(f, clash);
        defs += "<!-- from " + f.name + " -->\n" + body + "\n";
      } else if (tag.name == "g") {
        std::string id = detail::Attribute(openText, "id");
        int n = detail::GraphicNumber(id);
        if (n < 0) return fail(f, "top-level group id \"" + id + "\" is not of the form gNNN");
        if (n > kMaxGraphic)
          return fail(f, "graphic " + std::to_string(n) + " is above " + std::to_string(kMaxGraphic));
        auto [it, fresh] = graphicOwner.emplace(n, f.name);
        if (!fresh) return fail(f, "graphic " + std::to_string(n) + " is already drawn by " + it->second);
        if (tag.kind != Tag::kSelfClosing && !claimIds(f, text.substr(inner, t.begin - inner))) return fail(f, clash);
        int sheet = n / kFramesPerSheet, frame = n % kFramesPerSheet;
        int x = kFrame * (frame % kColumns), y = kFrame * (frame / kColumns);
        // Each frame is clipped to its own cell so a stray shape never bleeds into a neighbour.
        frames[sheet] += "<g transform=\"translate(" + std::to_string(x) + "," + std::to_string(y) +
                         ")\" clip-path=\"url(#zx-frame-cell)\">\n" + text.substr(tag.begin, t.end - tag.begin) +
                         "\n</g>\n";
      } else if (tag.name == "style") {
        defs += text.substr(tag.begin, t.end - tag.begin) + "\n";
      }
      // Anything else at the top level (a <title>, a stray shape) is not part of any frame.
      pos = t.end;
    }
  }

  for (int k = 0; k < kSheets; k++) {
    std::string& out = result.sheets[k];
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"320\" height=\"320\" viewBox=\"0 0 320 320\">\n";
    out += "<defs>\n<clipPath id=\"zx-frame-cell\"><rect x=\"0\" y=\"0\" width=\"40\" height=\"40\"/></clipPath>\n";
    out += defs;
    out += "</defs>\n";
    out += frames[k];
    out += "</svg>\n";
  }
  result.ok = true;
  return result;
}

}  // namespace zxsheets
