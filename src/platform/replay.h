// Input replays: everything the game reads from the framework around each callback (clock, date,
// device size, keys and key hits, pointer, touches, pads, typed characters, the loaded state) is
// written to a compact file, and read back so the same game runs again, callback for callback.
// Backend-neutral: the backends fill and apply `Inputs`; this file owns the format only.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/framework.h"

namespace replay {

constexpr int kTouches = 32;
constexpr int kPads = 4;
constexpr int kMaxChars = 256;
constexpr size_t kMaxStateBytes = 1 << 20;  // a real state string is a few kilobytes

// What one callback can read from the framework. Hits are per callback, not cumulative.
struct Inputs {
  int ms = 0;
  int date[6] = {};  // year, month, day, hour, minute, second
  int devW = 0, devH = 0;
  std::array<bool, kKeyCount> down{};
  std::array<uint8_t, kKeyCount> hits{};
  float mouseX = 0, mouseY = 0;
  float touch[kTouches][2] = {};
  float joy[kPads][2][2] = {};  // [pad][stick][x, y]
  std::vector<int> chars;       // typed characters still queued when the callback starts
};

enum class Callback : uint8_t { Create = 1, Update, Render, Suspend, Resume };

struct Event {
  Callback what = Callback::Update;
  Inputs in;                        // the full picture, not the change
  std::vector<std::string> loads;   // what LoadState returned during the callback, in order
};

// Builds a recording in memory: the format line, each event as its changes against the previous
// one, and on Finish the end mark. A quiet update costs 3 bytes.
class Encoder {
 public:
  Encoder();
  void Add(const Event& event);
  std::vector<uint8_t>& Bytes() { return bytes_; }  // what is encoded so far (no end mark yet)
  std::vector<uint8_t> Finish();                    // adds the end mark and hands the bytes over
  long Count() const { return count_; }

 private:
  Inputs last_;
  std::vector<uint8_t> bytes_;
  long count_ = 0;
};

// Writes events to a file as an Encoder lays them out. Flushes about once a second, so a game
// that crashes leaves all but its last moments on disk.
class Writer {
 public:
  ~Writer();
  bool Open(const std::string& path, std::string& error);
  void Write(const Event& event);
  bool Close(std::string& error);  // writes the end mark
  bool IsOpen() const { return file_ != nullptr; }

 private:
  FILE* file_ = nullptr;
  Encoder enc_;
  bool failed_ = false;
};

// Reads a whole replay into memory and checks it from end to end before anything is played, so
// a damaged file is refused up front and never read past its end.
class Reader {
 public:
  bool Open(const std::string& path, std::string& error);
  // `fromCreate`: the recording must begin with the application starting (a whole session);
  // a game's run begins with an update instead.
  bool OpenBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error, bool fromCreate = true);
  bool Next(Event& event);  // false after the last event
  long EventCount() const { return count_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t start_ = 0, pos_ = 0;
  long count_ = 0, read_ = 0;
  Inputs last_;
};

// [SECTION] Recording hooks: the backends call these around every callback while a recording runs.
bool StartRecording(const std::string& path, std::string& error);
bool StopRecording(std::string& error);
bool Recording();
void BeginCallback(Callback what, const Inputs& in);
void NoteLoadedState(const std::string& state);  // called by LoadState
void EndCallback();

// The clock, date and device size the framework gives now, into `in` (the rest is left alone).
void TakeClock(Inputs& in);

// Reads a whole file of at most `cap` bytes; false with one line in `error` naming `what` it is.
bool ReadWholeFile(const std::string& path, size_t cap, const char* what, std::vector<uint8_t>& out,
                   std::string& error);

// Text from a file made safe for a message: every byte outside printable ASCII becomes \xNN
// (so no file can move the cursor, clear a terminal or end a line), and more than `cap` bytes
// are cut with "...".
std::string Printable(const std::string& text, size_t cap = 64);

// 64-bit FNV-1a, printed as 16 hex digits: a short fingerprint of a state string.
std::string HashText(const std::string& text);

}  // namespace replay
