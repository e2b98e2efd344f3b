// The world board as the game sees it: the player's choice to share and their name, the player
// key, the outbox of runs waiting to go to the score server, and the boards fetched from it.
//
// Everything lives in the save folder beside the state file (IndexedDB in the browser, through
// the same folder): `world.txt` (sharing on/off, whether the player was asked, name, server
// address), `player.key` (64 hex digits made on this machine, readable by the player only; sent
// only in the Authorization header, never inside a run, never printed), and `outbox/`, one kept
// run per entry with a small line file beside it (its server id once sent, attempts, when to try
// again, its verdict). A run in the outbox is never lost: it leaves only once the server has given
// its verdict, and a refusal is kept with its line until the player has seen it once.
//
// `Pump` is called once per frame and never blocks: it starts and picks up HTTP requests through
// an `online::Http`, with backoff while the server cannot be reached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/http.h"

namespace online {

struct Settings {
  bool share = false;  // "World board: on/off"
  bool asked = false;  // the one-time question was put to the player
  std::string name;    // 1-12 characters the game's font draws; "" until chosen
  std::string server;  // "http://host:port", "" for none (everything about the world board hidden)
};

// Whether `name` may be claimed: 1-12 characters the game's font can draw, not only blanks.
bool ValidName(const std::string& name);

struct WorldRow {
  std::string name;
  long long score = 0;
  std::string played;  // date of play, as the server gives it
  std::string run;     // the run's id on the server
};

struct WorldBoard {
  enum class State { kNone, kLoading, kShown, kUnreachable };
  State state = State::kNone;  // kShown with an empty `rows`: nobody has a score yet
  std::vector<WorldRow> rows;  // the best ten
  bool hasYou = false;         // the player's own best and world rank, when they have one
  WorldRow you;
  int yourRank = 0;
  long long ageMs = -1;  // how old the rows are (-1: none seen yet); kept while the server is away
};

// A notice for the player, shown once: "N-1040 accepted: 3rd in the world", a refusal's line.
struct Notice {
  int game = 0;
  bool accepted = false;
  int rank = 0;
  std::string line;
};

class Client {
 public:
  // `folder` is the save folder with its final '/' ("" means nothing is kept and nothing sent).
  Client(std::string folder, std::unique_ptr<Http> http);
  ~Client();

  const Settings& GetSettings() const;
  // Writes world.txt at once; a changed name is claimed with the next upload.
  void SetSettings(const Settings& settings);
  // The server to use: ZANDROLUX_SERVER when set, else the settings' address, else the default.
  std::string Server() const;
  // The server used when neither ZANDROLUX_SERVER nor the settings name one: the browser page's
  // own, when a score server serves it. Never written to world.txt.
  void SetDefaultServer(const std::string& server);
  bool Active() const;  // a server is set and the player chose to share

  // A kept run the player's score put in a local best ten: into the outbox when sharing is on.
  // Returns false (with a line) only when the outbox could not keep it.
  bool Share(const std::string& runPath, std::string& error);
  int Waiting() const;  // runs in the outbox without a verdict yet

  // Once per frame: uploads, polls verdicts, fetches what was asked for. Never blocks.
  // `nowMs` (here and in Board) is the wall clock in milliseconds since 1970: the time of an
  // upload's next try is kept in the outbox, so a wait holds across restarts.
  void Pump(long long nowMs);
  // The player asked to share now (`zandrolux --share`): what waits for its next try, after the
  // server could not be reached, is tried at the next Pump instead; the wait grows again from
  // there when it still cannot be.
  void RetryNow();

  // Boards: asked for while shown; refreshed at most every few seconds, cheaply (ETag).
  void WantBoard(int game);
  WorldBoard Board(int game, long long nowMs) const;

  // A world run to watch: downloaded on demand, then given whole to the same run reader as a kept
  // run (the caller decodes and checks it; a damaged download is refused there in one line).
  enum class Download { kNone, kLoading, kReady, kFailed };
  void WantRunFile(const std::string& id);
  Download RunFile(const std::string& id, std::vector<uint8_t>& bytes, std::string& error) const;

  // Notices not yet shown; each is handed out once (and its outbox entry then removed).
  std::vector<Notice> TakeNotices();

  // How many times the client has written into the save folder: the browser page copies the
  // folder to IndexedDB when this changes.
  long long Writes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace online
