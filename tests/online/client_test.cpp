// The world board's client against a scripted network: world.txt, the player key, the outbox
// (uploads, verdicts, backoff across restarts, a lost answer), boards with their ETag, run
// downloads and the notices the player sees once.
#include "online/client.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "app/runs.h"
#include "online/rules.h"
#include "platform/framework.h"
#include "sample_run.h"
#include "server/api.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using online::Client;
using online::HttpRequest;
using online::HttpResponse;
using online::WorldBoard;

// Tests pass Pump and Board times as offsets from this base, so every wait they check is a
// difference; for example kT0 + 3000 is three seconds after the first Pump.
constexpr long long kT0 = 1'800'000'000'000;  // a wall-clock time in milliseconds
// Sharing puts this address in the settings, and every request URL is this prefix plus an API
// path. Count and the fake servers compare against that full string, so a request to another
// server is not counted.
constexpr const char* kServer = "http://127.0.0.1:9";

// ---------------------------------------------------------------------------------------------
// [SECTION] A network that answers what the test says
// ---------------------------------------------------------------------------------------------

struct Net {
  // Start appends here and the fake never trims it. Tests clear it themselves to count only later
  // requests, and index it by position (log[0] is the first request the client made).
  std::vector<HttpRequest> log;        // every request started, in order
  // Poll erases an entry only when reply gives an answer, so a request answered with nullopt stays
  // here and reply sees it again at the next Poll.
  std::map<int, HttpRequest> pending;  // by ticket, until answered
  // The answer to a request; nullopt leaves it under way (asked again at the next Poll).
  std::function<std::optional<HttpResponse>(const HttpRequest&)> reply;
  // Pre-incremented before use, so tickets start at 1 and each Start gets a new one.
  int last = 0;

  // Matches method and the whole URL; for example Count("GET", "/api/runs/00aa11bb") counts
  // verdict asks only, not board fetches or run downloads.
  int Count(const std::string& method, const std::string& path) const {
    int n = 0;
    // The bool comparison adds as 0 or 1.
    for (const auto& r : log) n += r.method == method && r.url == std::string(kServer) + path;
    return n;
  }
};

// Records requests instead of sending them. Answers are made only at Poll, so reply sees whatever
// the test's captured variables hold at that moment (a clock, a flag flipped between phases).
class FakeHttp : public online::Http {
 public:
  explicit FakeHttp(std::shared_ptr<Net> net) : net_(std::move(net)) {}
  int Start(HttpRequest request) override {
    // Logged before it is queued, so a request that is never answered still shows in the log and
    // in Count.
    net_->log.push_back(request);
    net_->pending[++net_->last] = std::move(request);
    return net_->last;
  }
  // Returns false for an unknown ticket, for no reply set, or for a nullopt answer. After an
  // answer is given, the ticket is forgotten, so polling it again returns false.
  bool Poll(int ticket, HttpResponse& out) override {
    const auto it = net_->pending.find(ticket);
    // With no reply set, nothing is ever answered and every request stays pending.
    if (it == net_->pending.end() || !net_->reply) return false;
    std::optional<HttpResponse> answer = net_->reply(it->second);
    if (!answer) return false;
    out = *answer;
    net_->pending.erase(it);
    return true;
  }

 private:
  // Shared with the fixture, so the test reads and changes the same Net the client uses, even
  // after that client is destroyed.
  std::shared_ptr<Net> net_;
};

// Status 0 with an error text is how these tests make a request fail to reach the server (see
// AnUnreachableServer... and the lost answer).
HttpResponse Answer(int status, const std::string& body = "",
                    std::vector<std::pair<std::string, std::string>> headers = {}) {
  HttpResponse r;
  r.status = status;
  r.body = body;
  r.headers = std::move(headers);
  if (status == 0) r.error = "connection refused";
  return r;
}

// Returns the first header whose name matches exactly, or "" when there is none. Use HasHeader to
// tell a missing header from an empty one.
std::string HeaderOf(const HttpRequest& r, const std::string& name) {
  for (const auto& [k, v] : r.headers) {
    if (k == name) return v;
  }
  return "";
}
bool HasHeader(const HttpRequest& r, const std::string& name) {
  for (const auto& [k, v] : r.headers) {
    if (k == name) return true;
  }
  return false;
}

// Returns "" when the file cannot be opened, so a comparison with a missing file compares with the
// empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// The temporary stream is flushed and closed at the end of the statement, and it replaces any
// earlier content.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A server that takes every upload, checks it at once and ranks it 3rd.
struct Verdicts {
  // Each verdict ask takes the next state, and after the last one the last repeats. For example
  // {"queued", "accepted"} answers queued, then accepted for every later ask.
  std::vector<std::string> states = {"accepted"};  // the answers to the verdict, one per ask
  // Spliced into the JSON body as it stands.
  std::string reason = "the run does not play to its score";
  // Lives in whichever copy reply holds. Assigning Verdicts{} to reply copies it, so a test that
  // wants to set states keeps its own instance and calls it by reference.
  size_t asked = 0;
  // Any POST is accepted with the same id, and only GETs of that id get a verdict. Everything
  // else, board fetches included, gets a 404.
  std::optional<HttpResponse> operator()(const HttpRequest& r) {
    if (r.method == "POST") return Answer(202, R"({"id": "00aa11bb"})");
    if (r.url == std::string(kServer) + "/api/runs/00aa11bb") {
      // The post-increment counts this ask and min clamps the index; for example with four states
      // the fifth ask reads index min(4, 3) = 3.
      const std::string state = states[std::min(asked++, states.size() - 1)];
      if (state == "refused") return Answer(200, R"({"state": "refused", "reason": ")" + reason + "\"}");
      // Every non-refused verdict ranks the run 3rd, which the notice line "3rd in the world"
      // reflects.
      return Answer(200, R"({"state": ")" + state + R"(", "rank": 3})");
    }
    return Answer(404, R"({"error": "nothing here"})");
  }
};

// Each test gets a fresh temporary dir that serves as the client's save folder, with the sample
// run already written as the kept run.
class WorldClient : public testfiles::TempFolderTest {
 protected:
  WorldClient() : TempFolderTest("zx-online") {}
  // Made once per test; each Make wraps this same Net, so several clients in one test (a restart)
  // share one log and one reply.
  std::shared_ptr<Net> net = std::make_shared<Net>();
  // folder ends in "/" because paths are formed by appending file names to it, as in folder +
  // "world.txt".
  std::string folder, runPath;

  void SetUp() override {
    TempFolderTest::SetUp();
    // The tests name their server; one set around them must not change what they see.
    if (const char* env = std::getenv("ZANDROLUX_SERVER")) savedEnv_ = env;
    unsetenv("ZANDROLUX_SERVER");
    folder = dir + "/";
    runPath = dir + "/kept.zxrun";
    std::string error;
    // An ASSERT in SetUp stops the test when the sample run cannot be written.
    ASSERT_TRUE(runs::WriteFile(runPath, testfiles::SampleRun(), error)) << error;
  }
  void TearDown() override {
    // Only a value that was set before is restored. A test that sets the variable itself unsets it
    // before it ends.
    if (savedEnv_) setenv("ZANDROLUX_SERVER", savedEnv_->c_str(), 1);
    TempFolderTest::TearDown();
  }

  // Gives no settings, so the client reads whatever world.txt earlier clients left in the folder;
  // that is how the tests model a restart.
  std::unique_ptr<Client> Make() { return std::make_unique<Client>(folder, std::make_unique<FakeHttp>(net)); }
  // A client of a player who shares as "Ann" with the test's server.
  std::unique_ptr<Client> Sharing(const std::string& name = "Ann") {
    auto c = Make();
    // As the tests read the fields back, the first turns sharing on, the third is the name and the
    // fourth the server.
    c->SetSettings(online::Settings{true, true, name, kServer});
    return c;
  }
  void Share(Client& c) {
    std::string error;
    // An ASSERT inside a void helper returns only from the helper; the test goes on after it.
    ASSERT_TRUE(c.Share(runPath, error)) << error;
  }
  // Pumps once a frame (16 ms) from `from` to `to`.
  static void Run(Client& c, long long from, long long to) {
    // Both ends are included when they fall on the 16 ms grid. For example Run(c, kT0, kT0 + 100)
    // pumps at +0, +16, ..., +96, seven times.
    for (long long t = from; t <= to; t += 16) c.Pump(t);
  }
  // The entry name the sample run gets in the outbox: ".zxrun" is the copied run and ".txt" its
  // line file.
  std::string Outbox(const std::string& ext) const { return folder + "outbox/R-1234-20261217-140309" + ext; }
  std::string Key() const {
    std::string k = ReadText(folder + "player.key");
    // The file holds the key plus one newline (checked against ReadText below), so that one
    // newline is dropped.
    if (!k.empty() && k.back() == '\n') k.pop_back();
    return k;
  }

 private:
  std::optional<std::string> savedEnv_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Settings, the server address and names
// ---------------------------------------------------------------------------------------------

TEST_F(WorldClient, SettingsAreReadAndWrittenKeepingLinesOfOtherVersions) {
  // Besides the known keys, the text has an unknown key and a line with no '=' that must survive a
  // save; "Bo = 2" checks that only the first '=' splits key from value.
  WriteText(folder + "world.txt",
            "share=on\nasked=yes\nname=Bo = 2\nserver=http://h:1\nlater=kept\nplain line\n");
  auto c = Make();
  EXPECT_TRUE(c->GetSettings().share);
  EXPECT_TRUE(c->GetSettings().asked);
  EXPECT_EQ(c->GetSettings().name, "Bo = 2");
  EXPECT_EQ(c->GetSettings().server, "http://h:1");

  // A newline in a value cannot forge another line.
  c->SetSettings(online::Settings{false, true, "Cy\nshare=on", "http://x:2"});
  const std::string text = ReadText(folder + "world.txt");
  // rfind at position 0 succeeds only when the text starts with "share=off\n".
  EXPECT_EQ(text.rfind("share=off\n", 0), 0u) << text;
  // The name's newline must not survive as a line break, or "share=on" would start a line of its
  // own.
  EXPECT_EQ(text.find("\nshare=on"), std::string::npos) << text;
  EXPECT_NE(text.find("later=kept\n"), std::string::npos) << text;
  EXPECT_NE(text.find("plain line\n"), std::string::npos) << text;
  // A save must leave no file with ".tmp" in its name behind in the folder.
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
  }
  // A new client reads back what the first one wrote.
  auto again = Make();
  EXPECT_FALSE(again->GetSettings().share);
  EXPECT_EQ(again->GetSettings().server, "http://x:2");
}

TEST_F(WorldClient, TheEnvironmentsServerWinsAndOnlyWebAddressesAreUsed) {
  auto c = Make();
  // The trailing slash is dropped from the address, as the next line expects.
  c->SetSettings(online::Settings{true, true, "Ann", "http://from-settings:1/"});
  EXPECT_EQ(c->Server(), "http://from-settings:1");
  EXPECT_TRUE(c->Active());
  // The variable overrides the settings for a client made while it is set.
  setenv("ZANDROLUX_SERVER", "http://127.0.0.1:8080", 1);
  EXPECT_EQ(Make()->Server(), "http://127.0.0.1:8080");
  // Unset here because TearDown restores only a value that was present before the test.
  unsetenv("ZANDROLUX_SERVER");
  // An address typed without its scheme is a web address.
  c->SetSettings(online::Settings{true, true, "Ann", "127.0.0.1:8080"});
  EXPECT_EQ(c->Server(), "http://127.0.0.1:8080");
  // Each of these must give no server and an inactive client: an empty address, schemes other than
  // http, and an address with a space.
  for (const char* bad : {"", "file:///etc/passwd", "gopher://h:1", "http://a b"}) {
    c->SetSettings(online::Settings{true, true, "Ann", bad});
    EXPECT_EQ(c->Server(), "") << bad;
    EXPECT_FALSE(c->Active()) << bad;
  }
  // Sharing off, or no save folder: nothing goes anywhere.
  c->SetSettings(online::Settings{false, true, "Ann", kServer});
  EXPECT_FALSE(c->Active());
  // A client with an empty save folder stays inactive even with sharing on and a good server.
  Client nowhere("", std::make_unique<FakeHttp>(net));
  nowhere.SetSettings(online::Settings{true, true, "Ann", kServer});
  EXPECT_FALSE(nowhere.Active());
}

TEST(WorldName, TakesWhatTheServerTakes) {
  // "twelve chars" is 12 characters long and accepted, while "thirteen char" (13) is refused
  // below.
  for (const char* good : {"A", "Ann", "twelve chars", "x_Y-1!?", "~"})
    EXPECT_TRUE(online::ValidName(good)) << good;
  for (const char* bad :
       {"", " Ann", "Ann ", "a  b", "thirteen char", "back\\slash", "tab\there", "\xc3\xa9"}) {
    EXPECT_FALSE(online::ValidName(bad)) << bad;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The player key
// ---------------------------------------------------------------------------------------------

TEST_F(WorldClient, TheKeyIsMadeOnceAtTheFirstUploadAndNeverShown) {
  // Verdicts answers the board fetch with a 404, which is enough here: only whether a key file
  // appears and the request's headers matter.
  net->reply = Verdicts{};
  auto c = Sharing();
  c->WantBoard(18);
  Run(*c, kT0, kT0 + 100);
  EXPECT_FALSE(fs::exists(folder + "player.key")) << "a board alone makes no key";
  // The board request goes out before any key exists, so it carries no Authorization header.
  EXPECT_FALSE(HasHeader(net->log.at(0), "Authorization"));

  Share(*c);
  Run(*c, kT0 + 200, kT0 + 3000);
  const std::string key = Key();
  // 64 lowercase hex characters.
  ASSERT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(ReadText(folder + "player.key"), key + "\n");
  struct stat st {};
  ASSERT_EQ(stat((folder + "player.key").c_str(), &st), 0);
  // Only the owner may read and write the key file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto upload =
      std::find_if(net->log.begin(), net->log.end(), [](auto& r) { return r.method == "POST"; });
  ASSERT_NE(upload, net->log.end());
  EXPECT_EQ(HeaderOf(*upload, "Authorization"), "Bearer " + key);
  // No notice shown to the player may contain the key.
  for (const auto& n : c->TakeNotices()) EXPECT_EQ(n.line.find(key), std::string::npos) << n.line;

  // Kept: a restart uses the same key, and a board now carries it for the player's own line.
  net->log.clear();
  auto again = Sharing();
  again->WantBoard(5);
  Run(*again, kT0 + 4000, kT0 + 4100);
  ASSERT_FALSE(net->log.empty());
  // Once a key exists, even a board fetch sends it.
  EXPECT_EQ(HeaderOf(net->log[0], "Authorization"), "Bearer " + key);
  EXPECT_EQ(Key(), key);
  // Neither the key nor the settings write may leave a ".tmp" file behind.
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
  }
}

TEST_F(WorldClient, EachPlayerGetsAKeyOfTheirOwnAndADamagedOneIsKeptAside) {
  net->reply = Verdicts{};
  auto a = Sharing();
  Share(*a);
  Run(*a, kT0, kT0 + 100);
  const std::string first = Key();

  // Another machine (another folder) draws another key.
  testfiles::RemoveTree(dir + "/outbox");
  // Moving the key aside makes the folder look like a fresh machine's.
  fs::rename(folder + "player.key", dir + "/first.key");
  auto b = Sharing();
  Share(*b);
  Run(*b, kT0, kT0 + 100);
  EXPECT_EQ(Key().size(), 64u);
  EXPECT_NE(Key(), first);

  // A key file that is not a key is never overwritten.
  testfiles::RemoveTree(dir + "/outbox");
  // Not 64 hex characters, so it is not taken as a key.
  WriteText(folder + "player.key", "not a key\n");
  auto d = Sharing();
  Share(*d);
  Run(*d, kT0, kT0 + 100);
  EXPECT_EQ(Key().size(), 64u);
  // The bad file is moved to player.key.damaged unchanged and a new key takes its place.
  EXPECT_EQ(ReadText(folder + "player.key.damaged"), "not a key\n");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Sharing into the outbox
// ---------------------------------------------------------------------------------------------

TEST_F(WorldClient, ShareCopiesTheKeptRunIntoTheOutbox) {
  auto c = Sharing();
  // Read before Share so that only Share's writes count.
  const long long writes = c->Writes();
  Share(*c);
  EXPECT_GT(c->Writes(), writes) << "the page would not copy the outbox to IndexedDB";
  EXPECT_EQ(ReadText(Outbox(".zxrun")), ReadText(runPath));
  // A new entry's line file starts in state=waiting.
  EXPECT_NE(ReadText(Outbox(".txt")).find("state=waiting"), std::string::npos);
  EXPECT_EQ(c->Waiting(), 1);
  // The copy is the outbox's own: the kept run may be pruned from the best ten meanwhile.
  const std::string bytes = ReadText(runPath);
  // The outbox holds its own copy, so removing the kept run does not touch it.
  fs::remove(runPath);
  EXPECT_EQ(ReadText(Outbox(".zxrun")), bytes);
  // Sharing the same run again makes no second entry, nor does a restart.
  WriteText(runPath, bytes);
  Share(*c);
  // A temporary client stands for a restart that reads the outbox from disk.
  Share(*Sharing());
  EXPECT_EQ(Make()->Waiting(), 1);

  // Not sharing: nothing is kept, and that is no failure.
  std::string error;
  auto off = Make();
  off->SetSettings(online::Settings{false, true, "Ann", kServer});
  // Removed so that an outbox left by the earlier shares cannot satisfy the check below.
  fs::remove_all(dir + "/outbox");
  // With sharing off, Share returns true and writes nothing.
  EXPECT_TRUE(off->Share(runPath, error));
  EXPECT_FALSE(fs::exists(dir + "/outbox"));
}

TEST_F(WorldClient, AWriteCutOffLosesNoRun) {
  {
    auto c = Sharing();
    Share(*c);
  }
  // Cut off after the run was copied, before its line file; a line file whose run is gone; a
  // temporary file of a process that no longer runs.
  fs::remove(Outbox(".txt"));
  // A line file whose run does not exist.
  WriteText(folder + "outbox/S-5-20261217-140309.txt", "state=waiting\n");
  // A temporary file of a process that no longer runs.
  WriteText(folder + "outbox/S-5-20261217-140309.txt.tmp-2147483646-0", "half");
  net->reply = Verdicts{};
  auto c = Sharing();
  // The entry whose line file was removed is still waiting, while the orphan line file and the
  // temporary file are cleared away.
  EXPECT_EQ(c->Waiting(), 1);
  EXPECT_FALSE(fs::exists(folder + "outbox/S-5-20261217-140309.txt"));
  EXPECT_FALSE(fs::exists(folder + "outbox/S-5-20261217-140309.txt.tmp-2147483646-0"));
  Run(*c, kT0, kT0 + 3000);
  ASSERT_EQ(net->Count("POST", "/api/runs"), 1);
  // The first request is the upload of the kept run's bytes.
  EXPECT_EQ(net->log[0].body, ReadText(runPath));
  const auto notices = c->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].line, "R-1234 accepted: 3rd in the world");
}

TEST_F(WorldClient, AnOutboxThatCannotKeepTheRunSaysSoInOneLine) {
  std::string error;
  // The save folder is gone.
  Client gone(dir + "/no/such/folder/", std::make_unique<FakeHttp>(net));
  gone.SetSettings(online::Settings{true, true, "Ann", kServer});
  EXPECT_FALSE(gone.Share(runPath, error));
  EXPECT_NE(error.find("cannot keep the run"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;

  // A run that is not one is refused before it is kept.
  auto c = Sharing();
  // Only the first lines of a run, so Share must refuse it with "cut off" before anything is
  // copied.
  WriteText(dir + "/junk.zxrun", "zandrolux-run 1\ngame R\n");
  error.clear();
  EXPECT_FALSE(c->Share(dir + "/junk.zxrun", error));
  EXPECT_NE(error.find("cut off"), std::string::npos) << error;

  // The disk takes no more (a file size limit stands in for a full disk): nothing half-kept.
  struct rlimit old {};
  // The old limit is saved so it can be put back right after Share.
  getrlimit(RLIMIT_FSIZE, &old);
  // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of ending the test
  // process.
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  tiny.rlim_cur = 16;
  // Writes past 16 bytes fail from here until the limit is restored.
  setrlimit(RLIMIT_FSIZE, &tiny);
  error.clear();
  const bool kept = c->Share(runPath, error);
  // Restored at once so that gtest's output and later writes are not cut short.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(kept);
  EXPECT_NE(error.find("cannot keep the run for the world board"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // A failed copy must leave neither a waiting entry nor a partial run file.
  EXPECT_EQ(c->Waiting(), 0);
  EXPECT_FALSE(fs::exists(Outbox(".zxrun")));
  // With room again it goes in.
  Share(*c);
  EXPECT_EQ(c->Waiting(), 1);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Uploads, verdicts and notices
// ---------------------------------------------------------------------------------------------

TEST_F(WorldClient, AnUploadCarriesTheRunAndClaimsTheNameUntilTaken) {
  net->reply = Verdicts{};
  auto c = Sharing();
  Share(*c);
  Run(*c, kT0, kT0 + 3000);
  ASSERT_EQ(net->Count("POST", "/api/runs"), 1);
  // No board is wanted, so the first request is the upload.
  const HttpRequest& up = net->log[0];
  EXPECT_EQ(up.body, ReadText(runPath));
  EXPECT_EQ(HeaderOf(up, "Content-Type"), "application/octet-stream");
  EXPECT_EQ(HeaderOf(up, "X-Zandrolux-Name"), "Ann");
  // Named by the rules of the build that kept it, as the server of this build names them.
  std::string warnings;
  // Game 18 is index 17 in the server's table of rules, one per game.
  EXPECT_EQ(HeaderOf(up, "X-Zandrolux-Rules"),
            zxserver::LoadKnownRuns(DataPath() + "demos", warnings).rules[17]);
  EXPECT_EQ(warnings, "");
  // The claim is recorded in world.txt, so a restart knows the name was sent.
  EXPECT_NE(ReadText(folder + "world.txt").find("claimed=Ann\n"), std::string::npos);

  // Taken: the next upload (after a restart, too) goes without it.
  ASSERT_EQ(c->TakeNotices().size(), 1u);
  net->log.clear();
  auto again = Sharing();
  Share(*again);
  Run(*again, kT0 + 4000, kT0 + 6000);
  ASSERT_EQ(net->Count("POST", "/api/runs"), 1);
  // Once the name is claimed, later uploads (even after a restart) omit the name header.
  EXPECT_FALSE(HasHeader(net->log[0], "X-Zandrolux-Name"));

  // A new name is claimed with the next upload.
  ASSERT_EQ(again->TakeNotices().size(), 1u);
  net->log.clear();
  // A changed name is claimed again with the next upload.
  again->SetSettings(online::Settings{true, true, "Annie", kServer});
  Share(*again);
  Run(*again, kT0 + 7000, kT0 + 9000);
  ASSERT_EQ(net->Count("POST", "/api/runs"), 1);
  EXPECT_EQ(HeaderOf(net->log[0], "X-Zandrolux-Name"), "Annie");
}

TEST_F(WorldClient, ANewServerOrOneThatForgotThePlayerHearsTheNameAgain) {
  const std::string other = "http://127.0.0.1:10";
  net->reply = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
    // The other server refuses a first upload that has no name, as a server that does not know the
    // player would.
    if (r.method == "POST" && r.url.rfind(other, 0) == 0 && !HasHeader(r, "X-Zandrolux-Name")) {
      return Answer(400, R"j({"error": "a player's first run needs a name (X-Zandrolux-Name)"})j");
    }
    if (r.method == "POST") return Answer(202, R"({"id": "00aa11bb"})");
    return Answer(200, R"({"state": "accepted", "rank": 1})");
  };
  auto c = Sharing();
  Share(*c);
  Run(*c, kT0, kT0 + 3000);
  // On kServer the exchange is log[0] (upload) and log[1] (verdict).
  ASSERT_EQ(c->TakeNotices().size(), 1u);
  // Claimed on the first server only: the second hears it with the first upload.
  c->SetSettings(online::Settings{true, true, "Ann", other});
  Share(*c);
  Run(*c, kT0 + 4000, kT0 + 7000);
  // Then log[2] is the upload to the other server, carrying the name because the claim was made on
  // kServer only, and log[3] is its verdict.
  ASSERT_EQ(net->log.size(), 4u);
  EXPECT_EQ(net->log[2].url, other + "/api/runs");
  EXPECT_EQ(HeaderOf(net->log[2], "X-Zandrolux-Name"), "Ann");
  ASSERT_EQ(c->TakeNotices().size(), 1u);

  // The second server loses its players: the run goes again at once, with the name.
  WriteText(folder + "world.txt",
            "share=on\nasked=yes\nname=Ann\nserver=" + other + "\nclaimed=Ann\nclaimedat=" + other + "\n");
  auto again = Make();
  Share(*again);
  Run(*again, kT0 + 8000, kT0 + 9100);
  // log[4] is the nameless upload, which gets a 400; log[5] is the same run sent again with the
  // name; log[6] is its verdict, making 7.
  ASSERT_EQ(net->log.size(), 7u);
  EXPECT_FALSE(HasHeader(net->log[4], "X-Zandrolux-Name"));
  EXPECT_EQ(HeaderOf(net->log[5], "X-Zandrolux-Name"), "Ann");
  const auto notices = again->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].accepted);
}

TEST_F(WorldClient, TheVerdictIsAskedForUntilItComesAndToldOnce) {
  Verdicts server;
  server.states = {"queued", "checking", "checking", "accepted"};
  // Called by reference so that server.asked keeps counting across asks.
  net->reply = [&](const HttpRequest& r) { return server(r); };
  auto c = Sharing();
  Share(*c);
  Run(*c, kT0, kT0 + 60'000);
  EXPECT_EQ(net->Count("POST", "/api/runs"), 1);
  // One ask for each of the four states; the last one, accepted, ends the asking.
  EXPECT_EQ(net->Count("GET", "/api/runs/00aa11bb"), 4);
  EXPECT_EQ(c->Waiting(), 0);
  const auto notices = c->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  // 18 is the sample run's game.
  EXPECT_EQ(notices[0].game, 18);
  EXPECT_TRUE(notices[0].accepted);
  EXPECT_EQ(notices[0].rank, 3);
  EXPECT_EQ(notices[0].line, "R-1234 accepted: 3rd in the world");
  // Told once: the entry is gone, from memory and from the folder.
  EXPECT_TRUE(c->TakeNotices().empty());
  EXPECT_FALSE(fs::exists(Outbox(".zxrun")));
  EXPECT_FALSE(fs::exists(Outbox(".txt")));
  // A new client reading the same folder finds nothing left to tell.
  EXPECT_TRUE(Sharing()->TakeNotices().empty());
}

TEST_F(WorldClient, RefusalsAreKeptAcrossARestartAndToldOnce) {
  struct Case {
    const char* what;
    std::function<std::optional<HttpResponse>(const HttpRequest&)> reply;
    const char* line;
  };
  const Case cases[] = {
      {"the checker refuses it",
       [](const HttpRequest& r) {
         Verdicts v;
         v.states = {"refused"};
         return v(r);
       },
       "R-1234 refused: the run does not play to its score"},
      {"the upload is refused",
       [](const HttpRequest&) { return Answer(409, R"({"error": "a demo is not a player's run"})"); },
       "R-1234 refused: a demo is not a player's run"},
      {"a refusal without a line", [](const HttpRequest&) { return Answer(413, "<html>too big</html>"); },
       "R-1234 refused: the world board refused it (HTTP 413)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from an empty outbox.
    fs::remove_all(dir + "/outbox");
    net->reply = k.reply;
    {
      auto c = Sharing();
      Share(*c);
      Run(*c, kT0, kT0 + 5000);
      EXPECT_EQ(c->Waiting(), 0);
    }  // the game ends before the player saw it
    // A restart must still show the refusal, read back from the outbox.
    auto c = Sharing();
    const auto notices = c->TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].accepted);
    EXPECT_EQ(notices[0].line, k.line);
    EXPECT_TRUE(c->TakeNotices().empty());
    // Told once across restarts too: a third client finds nothing.
    EXPECT_TRUE(Sharing()->TakeNotices().empty());
  }
}

TEST_F(WorldClient, ANameTakenByAnotherPlayerHoldsTheRunUntilTheNameChanges) {
  net->reply = [](const HttpRequest& r) -> std::optional<HttpResponse> {
    // Only uploads named Ann are refused; any other name falls through to Verdicts.
    if (r.method == "POST" && HeaderOf(r, "X-Zandrolux-Name") == "Ann") {
      return Answer(409, R"({"error": "the name Ann belongs to another player"})");
    }
    return Verdicts{}(r);
  };
  auto c = Sharing();
  Share(*c);
  // Ten minutes of pumping, far past any backoff, still brings only one upload.
  Run(*c, kT0, kT0 + 600'000);
  EXPECT_EQ(net->Count("POST", "/api/runs"), 1) << "not sent again under the same name";
  const auto notices = c->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  // The server's error is shown as it stands, without the run's name in front.
  EXPECT_EQ(notices[0].line, "the name Ann belongs to another player");
  EXPECT_EQ(c->Waiting(), 1);
  EXPECT_TRUE(fs::exists(Outbox(".zxrun")));

  c->SetSettings(online::Settings{true, true, "Bea", kServer});
  // After the name change the held run goes out again and is accepted.
  Run(*c, kT0 + 600'100, kT0 + 603'000);
  EXPECT_EQ(net->Count("POST", "/api/runs"), 2);
  const auto lastUpload =
      std::find_if(net->log.rbegin(), net->log.rend(), [](auto& r) { return r.method == "POST"; });
  EXPECT_EQ(HeaderOf(*lastUpload, "X-Zandrolux-Name"), "Bea");
  const auto later = c->TakeNotices();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(later[0].accepted);
}

TEST_F(WorldClient, NothingGoesBeforeThePlayerHasAName) {
  net->reply = Verdicts{};
  // An empty name.
  auto c = Sharing("");
  Share(*c);
  Run(*c, kT0, kT0 + 20'000);
  // Not even a board fetch or verdict ask goes out: nothing at all.
  EXPECT_TRUE(net->log.empty());
  c->SetSettings(online::Settings{true, true, "Ann", kServer});
  Run(*c, kT0 + 20'100, kT0 + 22'000);
  EXPECT_EQ(net->Count("POST", "/api/runs"), 1);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Waiting for the server: backoff, Retry-After, restarts, a lost answer
// ---------------------------------------------------------------------------------------------

TEST_F(WorldClient, AnUnreachableServerIsTriedAgainWithWaitsDoublingToFiveMinutes) {
  std::vector<long long> tries;
  long long now = 0;
  net->reply = [&](const HttpRequest&) {
    // Each entry is the time of a try since kT0, read from the loop's clock through the reference.
    tries.push_back(now - kT0);
    return Answer(0);
  };
  auto c = Sharing();
  Share(*c);
  // The loop's variable is the clock the reply reads, so each try's time is recorded exactly.
  for (now = kT0; now <= kT0 + 20 * 60'000; now += 16) c->Pump(now);
  // Each try is answered at the Pump that starts it; the waits run 2, 4, 8 ... 256 s, then 300 s.
  const std::vector<long long> waits = {2000,  4000,   8000,   16000,  32000,
                                        64000, 128000, 256000, 300000, 300000};
  // Ten gaps need eleven tries.
  ASSERT_GE(tries.size(), waits.size() + 1);
  for (size_t i = 0; i < waits.size(); i++) {
    const long long gap = tries[i + 1] - tries[i];
    EXPECT_GE(gap, waits[i]) << "wait " << i;
    // Pumps are 16 ms apart, so a try starts a little after its due time; 50 ms is the slack
    // allowed.
    EXPECT_LT(gap, waits[i] + 50) << "wait " << i;
  }
  EXPECT_EQ(c->Waiting(), 1);
  EXPECT_TRUE(c->TakeNotices().empty()) << "waiting is not a refusal";
}

TEST_F(WorldClient, RetryAfterIsHonouredAndTheNextTryOutlastsARestart) {
  for (const int status : {429, 503}) {
    SCOPED_TRACE(status);
    fs::remove_all(dir + "/outbox");
    net->log.clear();
    net->reply = [&](const HttpRequest&) {
      // A 90-second Retry-After, with the header name in lower case.
      return Answer(status, R"({"error": "busy"})", {{"retry-after", "90"}});
    };
    {
      auto c = Sharing();
      Share(*c);
      Run(*c, kT0, kT0 + 1000);
      ASSERT_EQ(net->Count("POST", "/api/runs"), 1);
      // Up to 89 s after the first try there is still only one upload.
      Run(*c, kT0 + 1000, kT0 + 89'000);
      EXPECT_EQ(net->Count("POST", "/api/runs"), 1) << "tried again before Retry-After";
    }
    // A restart: the wait is read back from the outbox, not begun again and not forgotten.
    net->reply = Verdicts{};
    auto c = Sharing();
    // Still before the 90 s, after a restart, nothing is sent.
    Run(*c, kT0 + 89'100, kT0 + 89'900);
    EXPECT_EQ(net->Count("POST", "/api/runs"), 1);
    Run(*c, kT0 + 90'000, kT0 + 93'000);
    // Right after 90 s the second upload goes and is accepted.
    EXPECT_EQ(net->Count("POST", "/api/runs"), 2);
    EXPECT_EQ(c->TakeNotices().size(), 1u);
  }
}

TEST_F(WorldClient, AWaitSetByAClockFarAheadLastsNoMoreThanAnHour) {
  {
    auto c = Sharing();
    Share(*c);
  }
  // An entry with no id, three tries made, and a next-try time far past kT0.
  WriteText(Outbox(".txt"), "id=\nattempts=3\nnext=9999999999999\nstate=waiting\n");
  net->reply = Verdicts{};
  auto c = Sharing();
  // Up to 3,500,000 ms (58 min 20 s) nothing goes.
  Run(*c, kT0, kT0 + 3'500'000);
  EXPECT_EQ(net->Count("POST", "/api/runs"), 0);
  // By 3,610,000 ms the upload has gone, so the stored wait was cut to an hour (3,600,000 ms).
  Run(*c, kT0 + 3'500'000, kT0 + 3'610'000);
  EXPECT_EQ(net->Count("POST", "/api/runs"), 1);
}

TEST_F(WorldClient, ARunIsSentOnceWhenTheAnswerToItsUploadIsLost) {
  // The server stores every upload, but the answer to the first one never reaches the game.
  int stored = 0;
  bool answerLost = true;
  net->reply = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
    if (r.method == "POST") {
      // Any upload after the first is refused as already stored.
      if (stored > 0) return Answer(409, R"({"error": "this run is already on the board"})");
      stored++;
      // The first upload is stored but its answer fails as if the server could not be reached.
      if (answerLost) return Answer(0);
      return Answer(202, R"({"id": "00aa11bb"})");
    }
    return Verdicts{}(r);
  };
  auto c = Sharing();
  Share(*c);
  // The retry gets the 409 "already on the board", which the client counts as reached rather than
  // refused.
  Run(*c, kT0, kT0 + 10'000);
  EXPECT_EQ(stored, 1);
  const auto notices = c->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].accepted) << notices[0].line;
  // There is no id, so no rank can be asked for; the line says only that the run arrived.
  EXPECT_EQ(notices[0].line, "R-1234 reached the world board");
  EXPECT_EQ(c->Waiting(), 0);

  // The id is kept the moment the 202 arrives: after a restart the run is asked about, not sent.
  stored = 0;
  answerLost = false;
  net->log.clear();
  bool verdictReady = false;
  // A copy of the phase-one reply; it still reads stored and answerLost through their references.
  auto server = net->reply;
  net->reply = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
    // Verdict asks get queued until verdictReady is set.
    if (r.method == "GET" && !verdictReady) return Answer(200, R"({"state": "queued"})");
    return server(r);
  };
  {
    auto first = Sharing();
    Share(*first);
    // The 202 arrives and is stored, but the verdict stays queued while this client lives.
    Run(*first, kT0 + 20'000, kT0 + 22'000);
    EXPECT_EQ(stored, 1);
  }
  verdictReady = true;
  auto second = Sharing();
  // The restarted client asks for the verdict using the id it kept, and sends no upload.
  Run(*second, kT0 + 23'000, kT0 + 30'000);
  EXPECT_EQ(net->Count("POST", "/api/runs"), 1);
  const auto later = second->TakeNotices();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].line, "R-1234 accepted: 3rd in the world");
}

TEST_F(WorldClient, ARunTheServerForgotGoesAgain) {
  // Its database was renewed between the upload and the verdict.
  int posts = 0;
  net->reply = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
    // The first upload gets id 0f and later ones 00aa11bb.
    if (r.method == "POST") return Answer(202, posts++ == 0 ? R"({"id": "0f"})" : R"({"id": "00aa11bb"})");
    // A 404 for the first id means the server no longer has the run, so the client must upload it
    // again.
    if (r.url == std::string(kServer) + "/api/runs/0f")
      return Answer(404, R"({"error": "no run has this id"})");
    return Verdicts{}(r);
  };
  auto c = Sharing();
  Share(*c);
  Run(*c, kT0, kT0 + 10'000);
  EXPECT_EQ(posts, 2);
  const auto notices = c->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].line, "R-1234 accepted: 3rd in the world");
}

TEST_F(WorldClient, ABadAnswerToAnUploadIsNotTakenForAnId) {
  // An id goes into the next URL: only the server's own hex ids are taken.
  int posts = 0;
  net->reply = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
    if (r.method == "POST") {
      posts++;
      // An id that is not hex must not be placed into a URL.
      if (posts == 1) return Answer(202, R"({"id": "../../admin?x="})");
      if (posts == 2)
        return Answer(202, R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])");
      return Answer(202, R"({"id": "00aa11bb"})");
    }
    return Verdicts{}(r);
  };
  auto c = Sharing();
  Share(*c);
  Run(*c, kT0, kT0 + 20'000);
  // No request, the verdict asks included, may carry the path from the bad id.
  for (const auto& r : net->log) EXPECT_EQ(r.url.find(".."), std::string::npos) << r.url;
  // Each bad answer leads to a new upload, and the third one is good.
  EXPECT_EQ(posts, 3);
  EXPECT_EQ(c->TakeNotices().size(), 1u);
}

TEST_F(WorldClient, PumpDoesNothingWhileNothingIsDue) {
  net->reply = [](const HttpRequest&) { return Answer(0); };
  auto c = Sharing();
  Share(*c);
  // The first Pump starts the upload, which fails at once.
  c->Pump(kT0);
  ASSERT_EQ(net->log.size(), 1u);
  // Waiting two seconds: the outbox folder is not looked at meanwhile (it is held in memory).
  fs::remove_all(dir + "/outbox");
  // Pumps every millisecond until just before the first 2 s backoff ends.
  for (long long t = kT0 + 1; t < kT0 + 2000; t++) c->Pump(t);
  EXPECT_EQ(net->log.size(), 1u);
  EXPECT_EQ(c->Waiting(), 1);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Boards
// ---------------------------------------------------------------------------------------------

const char* kBoardBody =
    R"({"game": "R", "rules": "ab", "rows": [{"name": "Ann", "score": 900, "played": "2026-12-17 14:03:09", "run": "0a1b"},
        {"name": "Bo", "score": 800, "played": "2026-12-16 10:00:00", "run": "0c2d"}],
        "you": {"name": "Bo", "score": 800, "played": "2026-12-16 10:00:00", "run": "0c2d", "rank": 2}})";

TEST_F(WorldClient, ABoardIsFetchedWhileWantedAtMostEveryTenSecondsWithItsETag) {
  net->reply = [](const HttpRequest& r) -> std::optional<HttpResponse> {
    // A request carrying the stored ETag is answered 304 with no body.
    if (HeaderOf(r, "If-None-Match") == "\"e1\"") return Answer(304, "", {{"etag", "\"e1\""}});
    return Answer(200, kBoardBody, {{"etag", "\"e1\""}});
  };
  auto c = Sharing();
  // Nothing has been wanted yet.
  EXPECT_EQ(c->Board(18, kT0).state, WorldBoard::State::kNone);
  c->WantBoard(18);
  // Loading right after WantBoard, before any Pump.
  EXPECT_EQ(c->Board(18, kT0).state, WorldBoard::State::kLoading);
  for (long long t = kT0; t <= kT0 + 25'000; t += 16) {
    c->WantBoard(18);  // the panel asks every frame it shows the board
    c->Pump(t);
  }
  // Over 25 s at most one fetch every ten seconds: at about 0, 10 and 20 s.
  ASSERT_EQ(net->Count("GET", "/api/boards/R"), 3);
  EXPECT_FALSE(HasHeader(net->log[0], "If-None-Match"));
  EXPECT_EQ(HeaderOf(net->log[1], "If-None-Match"), "\"e1\"");
  const WorldBoard b = c->Board(18, kT0 + 25'000);
  EXPECT_EQ(b.state, WorldBoard::State::kShown);
  ASSERT_EQ(b.rows.size(), 2u);
  EXPECT_EQ(b.rows[0].name, "Ann");
  EXPECT_EQ(b.rows[0].score, 900);
  EXPECT_EQ(b.rows[1].run, "0c2d");
  EXPECT_TRUE(b.hasYou);
  EXPECT_EQ(b.you.name, "Bo");
  EXPECT_EQ(b.yourRank, 2);
  // The last answer, a 304, came at about 20 s, so the rows are about 5 s old at 25 s.
  EXPECT_LT(b.ageMs, 6000);

  // No longer shown: no longer fetched (but for the ask of the last frame that showed it).
  const size_t asked = net->log.size();
  // The board is no longer wanted from here on.
  Run(*c, kT0 + 25'016, kT0 + 60'000);
  EXPECT_LE(net->log.size(), asked + 1);
}

TEST_F(WorldClient, TheLastRowsStayWithTheirAgeWhileTheServerIsAway) {
  bool up = true;
  net->reply = [&](const HttpRequest&) {
    return up ? Answer(200, kBoardBody, {{"etag", "\"e1\""}}) : Answer(0);
  };
  auto c = Sharing();
  c->WantBoard(18);
  // Two pumps, at kT0 and kT0 + 16, while the server is up.
  Run(*c, kT0, kT0 + 16);
  EXPECT_EQ(c->Board(18, kT0 + 16).state, WorldBoard::State::kShown);
  up = false;
  for (long long t = kT0; t <= kT0 + 30'000; t += 16) {
    c->WantBoard(18);
    c->Pump(t);
  }
  const WorldBoard b = c->Board(18, kT0 + 30'000);
  EXPECT_EQ(b.state, WorldBoard::State::kUnreachable);
  EXPECT_EQ(b.rows.size(), 2u);
  // The age is counted from kT0 + 16: 30,000 − 16 ms.
  EXPECT_EQ(b.ageMs, 30'000 - 16);
  // Never reached at all: out of reach, nothing to show.
  c->WantBoard(3);
  Run(*c, kT0 + 30'016, kT0 + 30'100);
  EXPECT_EQ(c->Board(3, kT0 + 30'100).state, WorldBoard::State::kUnreachable);
  // Never reached at all, so there are no rows and the age is −1.
  EXPECT_EQ(c->Board(3, kT0 + 30'100).ageMs, -1);
}

TEST_F(WorldClient, AHostileBoardGivesNoMoreThanTenSaneRows) {
  std::string many = R"({"rows": [)";
  for (int i = 0; i < 50; i++) {
    // Each name has a control character, a non-ASCII escape and more than 15 characters, and each
    // run is a path; 50 such rows in all.
    many += std::string(i ? "," : "") + R"({"name": "a\u0007\u00e9bcdefghijklmnopq", "score": )" +
            std::to_string(1000 - i) + R"(, "played": "x", "run": "../x"})";
  }
  // A "you" whose score is a string.
  many += R"(], "you": {"name": "Z", "score": "lots", "rank": 1}})";
  const std::string bodies[] = {
      many,
      R"({"rows": "none"})",
      R"({"rows": [{"name": 5, "score": 1.5}, 7, null, {"score": 99999999999999999999999}]})",
      std::string(100'000, '['),
      std::string(70'000, ' ') + R"({"rows": []})",
      "not json at all",
      R"({"rows": [], "you": {"name": "Z", "score": 5, "rank": -4}})",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.substr(0, 60));
    // The body is captured by reference, which stays valid for the loop pass that uses it.
    net->reply = [&](const HttpRequest&) { return Answer(200, body); };
    auto c = Sharing();
    c->WantBoard(1);
    Run(*c, kT0, kT0 + 16);
    const WorldBoard b = c->Board(1, kT0 + 16);
    EXPECT_LE(b.rows.size(), 10u);
    EXPECT_FALSE(b.hasYou);
    for (const auto& row : b.rows) {
      EXPECT_LE(row.name.size(), 15u);
      // None of the control or non-ASCII bytes in the bodies may reach a name.
      EXPECT_EQ(row.name.find_first_of("\x07\xc3"), std::string::npos);
      // Every run field in these bodies is invalid, so none is kept.
      EXPECT_EQ(row.run, "");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] World runs to watch
// ---------------------------------------------------------------------------------------------

TEST_F(WorldClient, ARunIsDownloadedOnDemandUpToEightMebibytes) {
  const std::string run = ReadText(runPath);
  net->reply = [&](const HttpRequest& r) -> std::optional<HttpResponse> {
    if (r.url == std::string(kServer) + "/api/runs/0a1b/file") return Answer(200, run);
    if (r.url == std::string(kServer) + "/api/runs/0c2d/file")
      return Answer(200, std::string((8 << 20) + 1, 'x'));
    // Exactly at the limit, which must be accepted.
    if (r.url == std::string(kServer) + "/api/runs/0e3f/file") return Answer(200, std::string(8 << 20, 'x'));
    if (r.url == std::string(kServer) + "/api/runs/0bad/file") return Answer(0);
    return Answer(404, R"({"error": "no run on a board has this id"})");
  };
  auto c = Sharing();
  std::vector<uint8_t> bytes;
  std::string error;
  // Not asked for yet.
  EXPECT_EQ(c->RunFile("0a1b", bytes, error), Client::Download::kNone);
  c->WantRunFile("0a1b");
  EXPECT_EQ(c->RunFile("0a1b", bytes, error), Client::Download::kLoading);
  Run(*c, kT0, kT0 + 16);
  ASSERT_EQ(c->RunFile("0a1b", bytes, error), Client::Download::kReady);
  // The download request carries the limit, so the transport can stop reading past it.
  EXPECT_EQ(net->log.back().maxBytes, 8 << 20);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), run);

  struct Case {
    const char* id;
    Client::Download state;
    const char* says;
  };
  const Case cases[] = {
      {"0e3f", Client::Download::kReady, ""},
      {"0c2d", Client::Download::kFailed, "larger than a run can be"},
      {"0bad", Client::Download::kFailed, "cannot be reached"},
      {"0404", Client::Download::kFailed, "no run on a board has this id"},
      {"../etc", Client::Download::kFailed, "not a run of the world board"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    const size_t asked = net->log.size();
    c->WantRunFile(k.id);
    Run(*c, kT0 + 100, kT0 + 116);
    error.clear();
    EXPECT_EQ(c->RunFile(k.id, bytes, error), k.state);
    EXPECT_NE(error.find(k.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // An id with a path in it is refused before any request is made.
    if (std::string(k.id) == "../etc") EXPECT_EQ(net->log.size(), asked);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] The rules fingerprint: the server's hash, written out for every build
// ---------------------------------------------------------------------------------------------

namespace {

TEST(WorldRules, TheHashIsTheServersAtEveryLengthAndSize) {
  std::string data;
  // The lengths sit around 128 bytes, the BLAKE2b block size, plus empty and long inputs.
  for (const size_t length : {0, 1, 3, 127, 128, 129, 255, 256, 257, 1000, 100'003}) {
    data.clear();
    // A fixed pattern that differs per length, so that each length hashes different data.
    for (size_t i = 0; i < length; i++) data += static_cast<char>((i * 7 + length) & 0xff);
    // Digest sizes from 1 to 64 bytes, the BLAKE2b maximum.
    for (const size_t bytes : {1, 8, 12, 16, 32, 64}) {
      EXPECT_EQ(online::blake2b::Hex(data, bytes), zxserver::HashHex(data, bytes)) << length << " " << bytes;
    }
  }
}

TEST(WorldRules, EveryGamesFingerprintIsTheServers) {
  // Holds the two revision tables together: a number bumped on one side only fails here.
  std::string warnings;
  const zxserver::KnownRuns known = zxserver::LoadKnownRuns(DataPath() + "demos", warnings);
  ASSERT_EQ(warnings, "");
  // One demo for each of the 26 games, named by the game's letter.
  for (int g = 1; g <= 26; g++) {
    std::ifstream in(DataPath() + "demos/" + runs::LetterOfGame(g) + ".zxrun", std::ios::binary);
    const std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Game g's fingerprint must equal the server's entry at index g − 1.
    EXPECT_EQ(online::RulesFingerprint(g, demo), known.rules[static_cast<size_t>(g - 1)])
        << runs::LetterOfGame(g);
  }
}

}  // namespace
