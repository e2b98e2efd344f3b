// The score server's judgement of an upload before anything is stored: the player key, the name,
// the run file, demos, dates, rules, and the store's own refusals over a throwaway SQLite file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>
#include <string>

#include "app/runs.h"
#include "sample_run.h"
#include "server/store.h"
#include "server/upload.h"

namespace {

using zxserver::CheckUpload;
using zxserver::KnownRuns;
using zxserver::UploadRequest;

// Sixty-four lowercase characters, the one length ParseBearerKey accepts: 63 and 65 are refused
// below.
const std::string kKey(64, 'a');

// Every case starts from this run and changes one thing. The tape holds a zero byte and differs
// from the demo tape registered in RefusalsAndTheirStatus.
runs::Run PlayerRun() {
  runs::Run run = testfiles::SampleRun();
  run.seed = 99;
  run.start = "mode 11\n";
  run.tape = {'z', 'a', 'p', 0, 1, 2};
  return run;
}

std::string Bytes(const runs::Run& run) {
  const std::vector<uint8_t> b = runs::Encode(run);
  return std::string(b.begin(), b.end());
}

// Builds a request that should pass: a bearer header, a valid name and the encoded run. Rules are
// left at their default, which the base case shows is accepted.
UploadRequest Request(const runs::Run& run) {
  UploadRequest r;
  r.authorization = "Bearer " + kKey;
  r.name = "Ann";
  r.body = Bytes(run);
  return r;
}

constexpr long long kNow = 1797516000;  // 17 Dec 2026, 14:40 UTC

TEST(ServerUpload, KeysAndNames) {
  std::string key;
  // Upper-case hex is accepted and folded to lower case, so both spellings name one player.
  EXPECT_TRUE(zxserver::ParseBearerKey("Bearer " + std::string(64, 'F'), key));
  EXPECT_EQ(key, std::string(64, 'f'));  // one key whatever its case
  // Refused: the wrong length, a lower-case or different scheme, a non-hex 'g', and a second space
  // before the key.
  for (const std::string& bad : std::vector<std::string>{"", "Bearer ", "Bearer " + std::string(63, 'a'), "Bearer " + std::string(65, 'a'),
                                "bearer " + kKey, "Basic " + kKey, "Bearer " + std::string(63, 'a') + "g",
                                "Bearer  " + std::string(63, 'a')}) {
    EXPECT_FALSE(zxserver::ParseBearerKey(bad, key)) << bad;
  }
  for (const char* good : {"A", "Ann", "twelve chars", "x_Y-1!?", "~"}) EXPECT_TRUE(zxserver::ValidName(good)) << good;
  // Names are 1 to 12 characters ("twelve chars" passes, "thirteen char" fails). Leading, trailing
  // or doubled spaces are refused, as are backslashes, tabs, non-ASCII bytes and NUL. The length
  // constructor keeps the NUL, which a plain char pointer would drop.
  for (const std::string& bad : std::vector<std::string>{"", " Ann", "Ann ", "a  b", "thirteen char", "back\\n", "tab\there", "caf\xc3\xa9",
                                std::string("nul\0x", 5)}) {
    EXPECT_FALSE(zxserver::ValidName(bad)) << bad;
  }
}

TEST(ServerUpload, RefusalsAndTheirStatus) {
  KnownRuns known;
  known.rules.fill("r1");
  runs::Run demo = PlayerRun();
  demo.tape = {'d', 'e', 'm', 'o'};
  // Only the demo tape's hash is known. The "a demo's tape" case is therefore refused by its tape
  // alone, with claim.by left as the player's.
  known.demoTapes.insert(zxserver::TapeHash(std::string(demo.tape.begin(), demo.tape.end())));

  struct Case {
    const char* what;
    std::function<void(runs::Run&, UploadRequest&)> change;
    int status;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"a player's run", [](runs::Run&, UploadRequest&) {}, 0, ""},
      {"no key", [](runs::Run&, UploadRequest& r) { r.authorization.clear(); }, 401, "player's key"},
      {"a bad name", [](runs::Run&, UploadRequest& r) { r.name = "\x1b[2J"; }, 400, "a name is"},
      {"cut", [](runs::Run& run, UploadRequest& r) { r.body = Bytes(run).substr(0, 40); }, 400, "cut off"},
      {"foreign", [](runs::Run&, UploadRequest& r) { r.body = "\x89PNG\r\n\x1a\n...."; }, 400, "not a zandrolux run"},
      {"empty", [](runs::Run&, UploadRequest& r) { r.body.clear(); }, 400, "the run"},
      {"no game", [](runs::Run& run, UploadRequest&) { run.claim.game = 0; }, 400, ""},
      {"a demo", [](runs::Run& run, UploadRequest&) { run.claim.by = "demo"; }, 409, "a demo is not a player's run"},
      {"a demo's tape", [&](runs::Run& run, UploadRequest&) { run.tape = demo.tape; }, 409, "a demo is not"},
      {"by someone else", [](runs::Run& run, UploadRequest&) { run.claim.by = "me"; }, 400, ""},
      {"the future", [](runs::Run& run, UploadRequest&) { run.claim.date[0] = 2027; }, 400, "dated in the future"},
      {"a day ahead is a time zone", [](runs::Run& run, UploadRequest&) { run.claim.date[2] = 18; }, 0, ""},
      {"month 13", [](runs::Run& run, UploadRequest&) { run.claim.date[1] = 13; }, 400, ""},
      {"too long a tape", [](runs::Run& run, UploadRequest&) { run.tape.resize(5000); }, 413, "longer than"},
      {"other rules", [](runs::Run&, UploadRequest& r) { r.rules = "r0"; }, 409, "update the game"},
      {"the same rules", [](runs::Run&, UploadRequest& r) { r.rules = "r1"; }, 0, ""},
  };
  for (const Case& c : cases) {
    runs::Run run = PlayerRun();
    UploadRequest req = Request(run);
    c.change(run, req);
    // Changes made to the run reach the body only while the body is still the untouched encoding.
    // Cases that replace the body themselves keep theirs: "cut" is a prefix, so it differs from
    // the full bytes.
    if (req.body == Bytes(PlayerRun())) req.body = Bytes(run);
    const auto v = CheckUpload(req, known, kNow, 4096, 26);
    EXPECT_EQ(v.status, c.status) << c.what << ": " << v.error;
    // An empty expected line is found at position 0 of any error, so those cases check only the
    // status.
    EXPECT_NE(v.error.find(c.line), std::string::npos) << c.what << ": " << v.error;
    // Each error must stay on one line.
    EXPECT_EQ(v.error.find('\n'), std::string::npos) << c.what;
    if (c.status == 0) {
      EXPECT_EQ(v.run.game, 18);
      // The accepted date is the claimed one, unchanged, so a day past kNow is tolerated rather
      // than shifted.
      EXPECT_EQ(v.run.played, c.what == std::string("a day ahead is a time zone") ? "2026-12-18 14:03:09"
                                                                                    : "2026-12-17 14:03:09");
      // The stored hash is 64 characters and never contains the key text.
      EXPECT_EQ(v.run.keyHash.find(kKey), std::string::npos);  // never the key itself
      EXPECT_EQ(v.run.keyHash.size(), 64u);
    }
  }
}

// The store refuses inside the transaction that would write, so a refusal leaves nothing behind.
TEST(ServerStore, NamesCopiesAndTheQueue) {
  char dir[] = "/tmp/zx-store-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/s.sqlite";
  {
    // The store lives in this block, so it is closed before its files are removed below.
    zxserver::Store store(path);
    zxserver::NewRun run;
    run.keyHash = "k1";
    run.name = "Ann";
    run.game = 1;
    run.rules = "r";
    run.claimed = 10;
    run.played = "2026-12-17 10:00:00";
    run.tapeHash = "t1";
    run.body = std::string("body\0with nul", 13);
    // Three of the next four submissions are refused. Pending() is still 2 afterwards, so refusals
    // add nothing to the queue.
    EXPECT_EQ(store.Submit(run, 10, 1).status, 202);
    auto again = run;
    again.keyHash = "k2";
    again.name = "";
    EXPECT_EQ(store.Submit(again, 10, 1).status, 400);  // a first upload names its player
    again.name = "aNN";
    again.tapeHash = "t2";
    EXPECT_EQ(store.Submit(again, 10, 1).status, 409);  // Ann's, whatever the case
    again.name = "Bob";
    again.tapeHash = "t1";
    EXPECT_EQ(store.Submit(again, 10, 1).status, 409);  // a copy of Ann's tape
    auto rename = run;
    rename.name = "Anna";
    rename.tapeHash = "t3";
    EXPECT_EQ(store.Submit(rename, 2, 1).status, 202);  // the key renames its player
    rename.tapeHash = "t4";
    // With 2 passed instead of 10, the two runs already waiting fill the queue, and a third draws
    // 503.
    EXPECT_EQ(store.Submit(rename, 2, 1).status, 503);  // two waiting: the queue is full
    EXPECT_EQ(store.Pending(), 2);

    // A checker claims, finishes once; a second finish of the same claim changes nothing.
    auto claimed = store.Claim("here:1:0", 100, 1000);
    ASSERT_TRUE(claimed.has_value());
    // The first claim returns the first run submitted, its 13-byte body with the NUL intact.
    EXPECT_EQ(claimed->body, run.body);
    EXPECT_TRUE(store.Finish(claimed->id, "here:1:0", true, 10, "", 200));
    EXPECT_FALSE(store.Finish(claimed->id, "here:1:0", true, 10, "", 201));
    auto info = store.GetRun(claimed->id, false);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->state, "accepted");
    EXPECT_EQ(info->rank, 1);
    auto board = store.GetBoard(1, "r", "k1");
    ASSERT_EQ(board.rows.size(), 1u);
    // The board shows the key's latest name, "Anna", even for the run uploaded as "Ann".
    EXPECT_EQ(board.rows[0].name, "Anna");
    ASSERT_TRUE(board.you.has_value());
    EXPECT_EQ(board.yourRank, 1);
    EXPECT_TRUE(store.GetBoard(1, "other rules", "").rows.empty());  // boards are kept per rules
    // A claim whose lease ran out goes to the next checker; the first can no longer finish it.
    auto second = store.Claim("here:1:0", 300, 1000);
    ASSERT_TRUE(second.has_value());
    auto taken = store.Claim("there:2:0", 5000, 1000);
    ASSERT_TRUE(taken.has_value());
    // That claim was taken at 300 with 1000 as its last argument. At 5000 it is handed to the new
    // checker, and the old holder's finish at 5001 is refused.
    EXPECT_EQ(taken->id, second->id);
    EXPECT_FALSE(store.Finish(second->id, "here:1:0", true, 10, "", 5001));
    EXPECT_TRUE(store.Finish(second->id, "there:2:0", false, 3, "NOT reproduced", 5002));
    EXPECT_EQ(store.GetRun(second->id, true)->body, "");  // a refused run's file is not kept
  }
  // SQLite can leave -wal and -shm files beside the database. All three must go before rmdir,
  // which only removes an empty directory.
  std::remove(path.c_str());
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  rmdir(dir);
}

}  // namespace
