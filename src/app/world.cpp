// Writing the application's state down as text (a run's start) and setting it aside in memory
// (the menu while a run is watched).
#include "app/world.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <type_traits>

namespace world {
namespace {

// The parts of the game's scalars and object table that a game's start leaves as they were.
constexpr int kGameVarKept = 1001, kObjKept = 5001;

void putNumber(std::string& out, int v) { out += std::to_string(v); }
void putNumber(std::string& out, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // 9 digits give back the same float
  out += buf;
}

// Writes one line per field: its name, then its values separated by spaces, with arrays written in
// full in index order.
struct TextWriter {
  std::string out;
  template <class T>
  void operator()(const char* name, T& field) {
    out += name;
    if constexpr (std::is_arithmetic_v<T>) {
      out += ' ';
      putNumber(out, field);
    } else {
      for (int i = 0; i < field.size(); i++) {
        out += ' ';
        putNumber(out, field[i]);
      }
    }
    out += '\n';
  }
};

bool parseNumber(const std::string& word, int& out) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  // The explicit bounds matter where long is 64 bits, because strtol would not overflow there.
  if (end == word.c_str() || *end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}
bool parseNumber(const std::string& word, float& out) {
  char* end = nullptr;
  out = std::strtof(word.c_str(), &end);
  return end != word.c_str() && *end == 0;
}

// A field with no line keeps its value. Once an error is set, later fields are left alone. For an
// array, only the first min(words, size) elements are set: a short line keeps the rest, and extra
// words are ignored.
struct TextReader {
  std::map<std::string, std::vector<std::string>> lines;
  std::string error;
  template <class T>
  void operator()(const char* name, T& field) {
    const auto it = lines.find(name);
    if (it == lines.end() || !error.empty()) return;
    const std::vector<std::string>& words = it->second;
    if constexpr (std::is_arithmetic_v<T>) {
      if (words.size() != 1 || !parseNumber(words[0], field)) error = std::string("a bad value of ") + name;
    } else {
      const int n = std::min(static_cast<int>(words.size()), field.size());
      for (int i = 0; i < n && error.empty(); i++) {
        if (!parseNumber(words[static_cast<size_t>(i)], field[i])) error = std::string("a bad value in ") + name;
      }
    }
  }
};

// Raw copies, for setting the menu aside: the same list read back in the same order.
struct ByteWriter {
  // Copies each field's raw bytes in visit order. ByteReader advances by the same sizes, so both
  // must run over the same lists in the same order.
  std::vector<uint8_t>& out;
  template <class T>
  void operator()(const char*, T& field) {
    if constexpr (std::is_arithmetic_v<T>) {
      const auto* p = reinterpret_cast<const uint8_t*>(&field);
      out.insert(out.end(), p, p + sizeof field);
    } else {
      const auto* p = reinterpret_cast<const uint8_t*>(field.data());
      out.insert(out.end(), p, p + sizeof(field[0]) * static_cast<size_t>(field.size()));
    }
  }
};

struct ByteReader {
  const std::vector<uint8_t>& in;
  size_t pos = 0;
  template <class T>
  void operator()(const char*, T& field) {
    if constexpr (std::is_arithmetic_v<T>) {
      std::memcpy(&field, in.data() + pos, sizeof field);
      pos += sizeof field;
    } else {
      const size_t n = sizeof(field[0]) * static_cast<size_t>(field.size());
      std::memcpy(field.data(), in.data() + pos, n);
      pos += n;
    }
  }
};

}  // namespace

// Writes elements from index `from` to N - 1 under one name. readTail fills back starting at the
// same index: with from 2, the words "a b" set a[2] and a[3].
template <int N>
void putTail(std::string& out, const char* name, FixedArray<float, N>& a, int from) {
  out += name;
  for (int i = from; i < N; i++) {
    out += ' ';
    putNumber(out, a[i]);
  }
  out += '\n';
}

template <int N>
bool readTail(const std::map<std::string, std::vector<std::string>>& lines, const char* name,
              FixedArray<float, N>& a, int from) {
  const auto it = lines.find(name);
  // A missing line is not an error, and words past N are ignored.
  if (it == lines.end()) return true;
  for (size_t i = 0; i < it->second.size() && from + static_cast<int>(i) < N; i++) {
    if (!parseNumber(it->second[i], a[from + static_cast<int>(i)])) return false;
  }
  return true;
}

std::string GameStartText(c_MyApp& app) {
  TextWriter w;
  VisitGameStart(app, w);
  putTail(w.out, "gameVarKept", app.m_GameVar, kGameVarKept);
  putTail(w.out, "objKept", app.m_Obj, kObjKept);
  return w.out;
}

bool ApplyGameStartText(c_MyApp& app, const std::string& text, std::string& error) {
  TextReader r;
  std::istringstream in(text);
  std::string line;
  // Lines are split into words keyed by their first word. Blank lines are skipped. A name that
  // appears twice gathers both lines' words, so a repeated scalar has two words and fails.
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, word;
    if (!(words >> name)) continue;
    std::vector<std::string>& values = r.lines[name];
    while (words >> word) values.push_back(word);
  }
  VisitGameStart(app, r);
  // The tails are read only while no earlier field has failed.
  if (r.error.empty() && !readTail(r.lines, "gameVarKept", app.m_GameVar, kGameVarKept)) r.error = "a bad gameVarKept";
  if (r.error.empty() && !readTail(r.lines, "objKept", app.m_Obj, kObjKept)) r.error = "a bad objKept";
  error = r.error;
  return error.empty();
}

void Kept::Take(c_MyApp& app) {
  // Clearing first means a second Take replaces the first rather than adding to it.
  bytes_.clear();
  ByteWriter w{bytes_};
  VisitGameStart(app, w);
  VisitMenuRest(app, w);
  title1_ = app.m_Title1;
  title2_ = app.m_Title2;
  desc_ = app.m_Desc;
  seed_ = Seed();
}

void Kept::GiveBack(c_MyApp& app) const {
  // Does nothing if Take never ran, leaving the app as it is.
  if (bytes_.empty()) return;
  ByteReader r{bytes_, 0};
  VisitGameStart(app, r);
  VisitMenuRest(app, r);
  app.m_Title1 = title1_;
  app.m_Title2 = title2_;
  app.m_Desc = desc_;
  SetSeed(seed_);
}

}  // namespace world
