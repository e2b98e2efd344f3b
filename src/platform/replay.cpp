// The replay file: a text first line naming the format and its version, then one record per
// callback holding only what changed since the previous one (a quiet update costs 3 bytes), then
// an end mark with the number of records. Numbers are LEB128 varints, floats their raw bits.
#include "platform/replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace replay {
namespace {

// The format line is this text, then the version number, then a newline.
constexpr char kMagic[] = "zandrolux-replay ";
constexpr int kVersion = 1;
// Record tags are Callback values from 1 to 5, so this byte can never be taken for a record.
constexpr uint8_t kEndMark = 0xff;
constexpr size_t kMaxFileBytes = size_t{512} << 20;

// The codes of a record's entries, in the order their numbers are fixed by. Inserting or
// reordering entries changes the file format, which kVersion would then have to mark.
enum Op : uint8_t {
  kOpDone = 0,
  kOpClock,
  kOpDate,
  kOpSize,
  kOpKeyDown,
  kOpKeyUp,
  kOpHits,
  kOpMouse,
  kOpTouch,
  kOpJoy,
  kOpChars,
  kOpLoad,
};

std::string header() { return kMagic + std::to_string(kVersion) + "\n"; }

// LEB128 stores 7 bits per byte, low bits first, with the top bit set when more bytes follow. For
// example, 300 is written as 0xAC 0x02.
void putVar(std::vector<uint8_t>& b, uint32_t v) {
  while (v >= 0x80) {
    b.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  b.push_back(static_cast<uint8_t>(v));
}
// Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negative clock steps still fit in one byte.
void putInt(std::vector<uint8_t>& b, int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  putVar(b, (u << 1) ^ (v < 0 ? 0xffffffffu : 0u));
}
// The bytes are written low byte first, whatever the host's byte order.
void putFloat(std::vector<uint8_t>& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
// Bits are compared rather than values, so a repeated NaN counts as unchanged, while a change
// between 0 and -0 is recorded.
bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bounds-checked reading: every failure names the byte where the damage was found.
struct Cursor {
  const std::vector<uint8_t>& b;
  size_t pos;
  std::string error;

  // Only the first failure is kept, so the message names the byte where reading first went wrong.
  bool fail(const char* what) {
    if (error.empty()) error = std::string(what) + " at byte " + std::to_string(pos);
    return false;
  }
  bool byte(uint8_t& out) {
    if (pos >= b.size()) return fail("the file ends early");
    out = b[pos++];
    return true;
  }
  // A number has at most 5 bytes. The fifth byte, at shift 28, may carry only 4 bits, because 28+4
  // is 32.
  bool var(uint32_t& out) {
    out = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t c = 0;
      if (!byte(c)) return false;
      if (shift == 28 && c > 0x0f) return fail("a number is too long");
      out |= static_cast<uint32_t>(c & 0x7f) << shift;
      if ((c & 0x80) == 0) return true;
    }
    return fail("a number is too long");
  }
  bool integer(int& out) {
    uint32_t u;
    if (!var(u)) return false;
    // This undoes the zigzag. For example, u=3 gives (3>>1) ^ all ones, which is -2.
    out = static_cast<int>((u >> 1) ^ (0u - (u & 1)));
    return true;
  }
  bool below(uint32_t& out, uint32_t limit, const char* what) {
    if (!var(out)) return false;
    return out < limit || fail(what);
  }
  bool real(float& out) {
    // If pos were past the end, the unsigned difference would wrap around to a large value. The
    // second test catches that case.
    if (b.size() - pos < 4 || pos > b.size()) return fail("the file ends early");
    uint32_t u = 0;
    for (int i = 0; i < 4; i++) u |= static_cast<uint32_t>(b[pos++]) << (8 * i);
    std::memcpy(&out, &u, 4);
    return true;
  }
};

// A record is the callback tag, one entry per field that changed against `last`, and then kOpDone.
// The reader rebuilds each field by applying these entries in the same order.
void encode(std::vector<uint8_t>& b, const Inputs& last, const Event& e) {
  const Inputs& in = e.in;
  b.push_back(static_cast<uint8_t>(e.what));
  if (in.ms != last.ms) {
    b.push_back(kOpClock);
    // The difference is taken in unsigned arithmetic so a wrap cannot overflow a signed int.
    // decode adds it back the same way.
    putInt(b, static_cast<int>(static_cast<uint32_t>(in.ms) - static_cast<uint32_t>(last.ms)));
  }
  if (std::memcmp(in.date, last.date, sizeof in.date) != 0) {
    b.push_back(kOpDate);
    for (int v : in.date) putInt(b, v);
  }
  if (in.devW != last.devW || in.devH != last.devH) {
    b.push_back(kOpSize);
    putInt(b, in.devW);
    putInt(b, in.devH);
  }
  // Most callbacks change nothing but the clock: whole-array comparisons skip the key by key
  // walk then, which keeps recording every game cheap.
  static const std::array<uint8_t, kKeyCount> kNoHits{};
  const bool keysMoved = std::memcmp(in.down.data(), last.down.data(), sizeof in.down) != 0;
  // Hits are per callback, so they are compared with zero rather than with the previous record.
  // Every nonzero count is written again each time.
  const bool anyHits = std::memcmp(in.hits.data(), kNoHits.data(), sizeof in.hits) != 0;
  for (int k = 0; (keysMoved || anyHits) && k < kKeyCount; k++) {
    if (in.down[k] != last.down[k]) {
      b.push_back(in.down[k] ? kOpKeyDown : kOpKeyUp);
      putVar(b, static_cast<uint32_t>(k));
    }
    if (in.hits[k] != 0) {
      b.push_back(kOpHits);
      putVar(b, static_cast<uint32_t>(k));
      b.push_back(in.hits[k]);
    }
  }
  if (!sameFloat(in.mouseX, last.mouseX) || !sameFloat(in.mouseY, last.mouseY)) {
    b.push_back(kOpMouse);
    putFloat(b, in.mouseX);
    putFloat(b, in.mouseY);
  }
  const bool touchesMoved = std::memcmp(in.touch, last.touch, sizeof in.touch) != 0;
  for (int i = 0; touchesMoved && i < kTouches; i++) {
    if (!sameFloat(in.touch[i][0], last.touch[i][0]) || !sameFloat(in.touch[i][1], last.touch[i][1])) {
      b.push_back(kOpTouch);
      putVar(b, static_cast<uint32_t>(i));
      putFloat(b, in.touch[i][0]);
      putFloat(b, in.touch[i][1]);
    }
  }
  const bool padsMoved = std::memcmp(in.joy, last.joy, sizeof in.joy) != 0;
  for (int p = 0; padsMoved && p < kPads; p++) {
    for (int s = 0; s < 2; s++) {
      if (!sameFloat(in.joy[p][s][0], last.joy[p][s][0]) || !sameFloat(in.joy[p][s][1], last.joy[p][s][1])) {
        b.push_back(kOpJoy);
        // Pad and stick share one number, 2*p+s. decode splits it back with /2 and %2, so pad 1
        // stick 1 is 3.
        putVar(b, static_cast<uint32_t>(2 * p + s));
        putFloat(b, in.joy[p][s][0]);
        putFloat(b, in.joy[p][s][1]);
      }
    }
  }
  // The queued characters are written whole whenever the list differs. The count is capped at
  // kMaxChars, which is the same bound decode accepts.
  if (in.chars != last.chars) {
    b.push_back(kOpChars);
    const size_t n = in.chars.size() < kMaxChars ? in.chars.size() : kMaxChars;
    putVar(b, static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; i++) putVar(b, static_cast<uint32_t>(in.chars[i]));
  }
  for (const std::string& s : e.loads) {
    b.push_back(kOpLoad);
    // A state longer than kMaxStateBytes is cut to that size, because decode refuses anything
    // larger.
    const size_t n = s.size() < kMaxStateBytes ? s.size() : kMaxStateBytes;
    putVar(b, static_cast<uint32_t>(n));
    b.insert(b.end(), s.begin(), s.begin() + static_cast<long>(n));
  }
  b.push_back(kOpDone);
}

// Decodes one record on top of `in` (the previous inputs). Returns false with c.error set.
bool decode(Cursor& c, uint8_t tag, Inputs& in, std::vector<std::string>& loads) {
  // Hits start each record at zero, while every other field carries over from the previous record.
  in.hits.fill(0);
  loads.clear();
  if (tag < static_cast<uint8_t>(Callback::Create) || tag > static_cast<uint8_t>(Callback::Resume)) {
    // Stepping back makes the error name the tag byte rather than the byte after it.
    c.pos--;
    return c.fail("an unknown record");
  }
  for (;;) {
    uint8_t op = 0;
    if (!c.byte(op)) return false;
    uint32_t k = 0;
    switch (op) {
      case kOpDone:
        return true;
      case kOpClock: {
        int delta = 0;
        if (!c.integer(delta)) return false;
        // The clock is kept to 31 bits, so it never turns negative.
        in.ms = static_cast<int>((static_cast<uint32_t>(in.ms) + static_cast<uint32_t>(delta)) & 0x7fffffffu);
        break;
      }
      case kOpDate:
        for (int& v : in.date) {
          if (!c.integer(v)) return false;
        }
        break;
      case kOpSize:
        if (!c.integer(in.devW) || !c.integer(in.devH)) return false;
        if (in.devW < 0 || in.devH < 0 || in.devW > 65536 || in.devH > 65536) return c.fail("a bad window size");
        break;
      case kOpKeyDown:
      case kOpKeyUp:
        if (!c.below(k, kKeyCount, "a bad key code")) return false;
        in.down[k] = op == kOpKeyDown;
        break;
      case kOpHits: {
        uint8_t n = 0;
        if (!c.below(k, kKeyCount, "a bad key code") || !c.byte(n)) return false;
        in.hits[k] = n;
        break;
      }
      case kOpMouse:
        if (!c.real(in.mouseX) || !c.real(in.mouseY)) return false;
        break;
      case kOpTouch:
        if (!c.below(k, kTouches, "a bad touch number") || !c.real(in.touch[k][0]) || !c.real(in.touch[k][1]))
          return false;
        break;
      case kOpJoy:
        if (!c.below(k, 2 * kPads, "a bad pad number") || !c.real(in.joy[k / 2][k % 2][0]) ||
            !c.real(in.joy[k / 2][k % 2][1]))
          return false;
        break;
      case kOpChars: {
        uint32_t n = 0;
        // The limit is kMaxChars+1, so exactly kMaxChars characters are still accepted.
        if (!c.below(n, kMaxChars + 1, "too many typed characters")) return false;
        in.chars.resize(n);
        for (int& ch : in.chars) {
          uint32_t v = 0;
          if (!c.below(v, 0x110000, "a bad character")) return false;
          ch = static_cast<int>(v);
        }
        break;
      }
      case kOpLoad: {
        uint32_t n = 0;
        if (!c.below(n, kMaxStateBytes + 1, "an oversized saved state")) return false;
        // The remaining length is checked before the copy, so a short file fails here instead of
        // being read past its end.
        if (c.b.size() - c.pos < n) return c.fail("the file ends early");
        loads.emplace_back(reinterpret_cast<const char*>(c.b.data() + c.pos), n);
        c.pos += n;
        break;
      }
      default:
        c.pos--;
        return c.fail("an unknown entry");
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Writer
// ---------------------------------------------------------------------------------------------

Encoder::Encoder() {
  const std::string h = header();
  // The format line comes first in every recording.
  bytes_.assign(h.begin(), h.end());
}

void Encoder::Add(const Event& event) {
  encode(bytes_, last_, event);
  // The next event is encoded as its changes against this one.
  last_ = event.in;
  count_++;
}

std::vector<uint8_t> Encoder::Finish() {
  bytes_.push_back(kEndMark);
  putVar(bytes_, static_cast<uint32_t>(count_));
  // The bytes are moved out, which leaves the encoder's buffer empty.
  return std::move(bytes_);
}

Writer::~Writer() {
  if (file_ != nullptr) std::fclose(file_);
}

bool Writer::Open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error = "cannot write the replay " + path + ": " + std::strerror(errno);
    return false;
  }
  // A fresh encoder restarts the format line, the record count and the base the changes are taken
  // against.
  enc_ = Encoder();
  failed_ = false;
  return true;
}

void Writer::Write(const Event& event) {
  if (file_ == nullptr) return;
  enc_.Add(event);
  std::vector<uint8_t>& buf = enc_.Bytes();
  // Every 120 events the encoded bytes go to disk and the buffer is cleared. The encoder's
  // previous inputs and count survive the clear, so later records still encode against the last
  // event. A failure is remembered until Close.
  if (enc_.Count() % 120 == 0 && !buf.empty()) {
    failed_ |= std::fwrite(buf.data(), 1, buf.size(), file_) != buf.size() || std::fflush(file_) != 0;
    buf.clear();
  }
}

bool Writer::Close(std::string& error) {
  if (file_ == nullptr) return true;
  // Only the bytes not yet flushed are handed over, together with the end mark and the count.
  const std::vector<uint8_t> rest = enc_.Finish();
  failed_ |= std::fwrite(rest.data(), 1, rest.size(), file_) != rest.size();
  failed_ |= std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed_) error = "the replay could not be written completely (disk full?)";
  return !failed_;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Reader
// ---------------------------------------------------------------------------------------------

bool Reader::Open(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, kMaxFileBytes, "replay", bytes, error)) return false;
  return OpenBytes(std::move(bytes), path, error);
}

bool ReadWholeFile(const std::string& path, size_t cap, const char* what, std::vector<uint8_t>& out,
                   std::string& error) {
  out.clear();
  const std::string shown = Printable(path, 512);
  // Non-blocking, so a pipe or a device put where a file is expected cannot hang the game in
  // open(); then only a plain file is read, and never beyond what fstat says it holds.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = std::string("cannot read the ") + what + " " + shown + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = std::string("cannot read the ") + what + " " + shown + ": it is not a plain file";
    return false;
  }
  // The size is checked before anything is read, so an oversized file is refused without loading
  // it.
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > cap) {
    close(fd);
    error = shown + " is too large to be a " + what;
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  bool ok = true;
  int readError = 0;
  while (ok) {
    // One byte of room beyond the size fstat gave shows a file that grew while it was read.
    if (got == out.size()) {
      // For example, a 10-byte file with a cap of 100 reads 10 bytes, grows the buffer to 11,
      // reads 0 and stops, and is then trimmed back to 10. A file that keeps growing stops once
      // the buffer is past the cap.
      if (out.size() > cap) break;
      out.resize(out.size() + 1);
    }
    const ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      readError = errno;
      ok = false;
    } else if (n == 0) {
      break;
    } else {
      got += static_cast<size_t>(n);
    }
  }
  close(fd);
  out.resize(got);
  if (!ok) {
    error = std::string("cannot read the ") + what + " " + shown + ": " + std::strerror(readError);
    out.clear();
    return false;
  }
  // Reaching here means the file grew past the cap while it was being read.
  if (got > cap) {
    error = shown + " is too large to be a " + what;
    out.clear();
    return false;
  }
  return true;
}

void TakeClock(Inputs& in) {
  in.ms = Millisecs();
  int date[7];
  GetDate(date);
  // GetDate fills seven values, but a record keeps only the first six.
  for (int i = 0; i < 6; i++) in.date[i] = date[i];
  in.devW = DeviceWidth();
  in.devH = DeviceHeight();
}

bool Reader::OpenBytes(std::vector<uint8_t> bytes, const std::string& rawName, std::string& error, bool fromCreate) {
  const std::string name = Printable(rawName, 512);
  bytes_ = std::move(bytes);
  // sizeof counts the terminating null, which is not part of the format line.
  const size_t magicLen = sizeof kMagic - 1;
  size_t eol = 0;
  while (eol < bytes_.size() && eol < 32 && bytes_[eol] != '\n') eol++;
  // The file must start with the magic text and reach a newline within its first 32 bytes.
  if (bytes_.size() < magicLen || std::memcmp(bytes_.data(), kMagic, magicLen) != 0 || eol >= bytes_.size() ||
      bytes_[eol] != '\n') {
    error = name + " is not a zandrolux replay";
    return false;
  }
  const std::string version(bytes_.begin() + static_cast<long>(magicLen), bytes_.begin() + static_cast<long>(eol));
  if (version != std::to_string(kVersion)) {
    error = name + " is a zandrolux replay of format " + Printable(version, 16) + "; this game reads format " +
            std::to_string(kVersion);
    return false;
  }
  // One full pass now: every record must decode and the end mark must count them all.
  Cursor c{bytes_, eol + 1, {}};
  // The inputs decoded in this pass are thrown away; this pass only proves the file is sound.
  Inputs in;
  std::vector<std::string> loads;
  long count = 0;
  for (;;) {
    uint8_t tag = 0;
    // A file that ends before the end mark leaves "the file ends early" set by byte.
    if (!c.byte(tag)) break;
    if (tag == kEndMark) {
      uint32_t n = 0;
      if (!c.var(n)) break;
      if (n != static_cast<uint32_t>(count)) {
        c.fail("the end mark counts a different number of records");
      } else if (c.pos != bytes_.size()) {
        c.fail("there is more after the end mark");
      }
      break;
    }
    if (!decode(c, tag, in, loads)) break;
    // The kind of the first record is checked only after it has decoded cleanly.
    if (count == 0 && fromCreate && tag != static_cast<uint8_t>(Callback::Create)) {
      c.fail("the recording does not start with the game starting");
      break;
    }
    count++;
  }
  if (!c.error.empty()) {
    // A file is called cut off when its first error was running out of bytes, and damaged
    // otherwise.
    const bool cut = c.error.rfind("the file ends early", 0) == 0;
    error = name + (cut ? " is cut off: " : " is damaged: ") + c.error;
    return false;
  }
  start_ = pos_ = eol + 1;
  count_ = count;
  read_ = 0;
  // Next starts from default inputs, the same base the Encoder starts from.
  last_ = Inputs{};
  return true;
}

bool Reader::Next(Event& event) {
  if (read_ >= count_) return false;
  Cursor c{bytes_, pos_, {}};
  uint8_t tag = 0;
  if (!c.byte(tag) || !decode(c, tag, last_, event.loads)) return false;  // checked by Open
  pos_ = c.pos;
  read_++;
  event.what = static_cast<Callback>(tag);
  // The event gets the full picture after this record's changes, not the changes themselves.
  event.in = last_;
  return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Recording hooks
// ---------------------------------------------------------------------------------------------

namespace {
// pending holds the current callback's event from BeginCallback until EndCallback writes it.
struct Recorder {
  Writer writer;
  Event pending;
  bool inCallback = false;
};
// The pointer is null whenever no recording runs, which is what every hook tests first.
std::unique_ptr<Recorder>& Rec() {
  static std::unique_ptr<Recorder> r;
  return r;
}
}  // namespace

bool StartRecording(const std::string& path, std::string& error) {
  auto r = std::make_unique<Recorder>();
  if (!r->writer.Open(path, error)) return false;
  // The new recorder replaces the current one only after its file has opened.
  Rec() = std::move(r);
  return true;
}

bool StopRecording(std::string& error) {
  if (!Rec()) return true;
  // A callback still open when recording stops is written first, so its loads are not lost.
  if (Rec()->inCallback) EndCallback();
  const bool ok = Rec()->writer.Close(error);
  Rec().reset();
  return ok;
}

bool Recording() { return Rec() != nullptr; }

void BeginCallback(Callback what, const Inputs& in) {
  if (!Rec()) return;
  Rec()->pending.what = what;
  Rec()->pending.in = in;
  Rec()->pending.loads.clear();
  Rec()->inCallback = true;
}

void NoteLoadedState(const std::string& state) {
  // A loaded state is noted only between BeginCallback and EndCallback.
  if (Rec() && Rec()->inCallback) Rec()->pending.loads.push_back(state);
}

void EndCallback() {
  if (!Rec() || !Rec()->inCallback) return;
  Rec()->writer.Write(Rec()->pending);
  Rec()->inCallback = false;
}

std::string Printable(const std::string& text, size_t cap) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  const size_t n = text.size() < cap ? text.size() : cap;
  for (size_t i = 0; i < n; i++) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a literal "\x" in the text cannot pass for an escape. For
    // example, "a\nb" becomes a\x0ab.
    if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      out += "\\x";
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  if (n < text.size()) out += "...";
  return out;
}

std::string HashText(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  char out[17];
  // %016llx keeps the leading zeros, so the result is always 16 digits.
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace replay
