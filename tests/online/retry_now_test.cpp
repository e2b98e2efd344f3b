// `zandrolux --share` asks the outbox to try now: a run waiting out its backoff goes at the next
// Pump, in this process and after a restart, and the wait grows again when the server is still away.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/runs.h"
#include "online/client.h"
#include "sample_run.h"
#include "temp_folder.h"

namespace {

constexpr long long kT0 = 1'800'000'000'000;

// A server that is never there: every request is answered "not reached" at its first Poll.
struct AwayHttp : online::Http {
  std::shared_ptr<int> posts;
  explicit AwayHttp(std::shared_ptr<int> counter) : posts(std::move(counter)) {}
  int Start(online::HttpRequest request) override {
    if (request.method == "POST") ++*posts;
    return ++last;
  }
  bool Poll(int ticket, online::HttpResponse& out) override {
    if (ticket <= answered || ticket > last) return false;
    answered = ticket;
    out = online::HttpResponse{};
    out.error = "connection refused";
    return true;
  }
  int last = 0, answered = 0;
};

class RetryNow : public testfiles::TempFolderTest {
 protected:
  RetryNow() : TempFolderTest("zx-retry") {}
  std::shared_ptr<int> posts = std::make_shared<int>(0);
  std::unique_ptr<online::Client> Make() {
    auto c = std::make_unique<online::Client>(dir + "/", std::make_unique<AwayHttp>(posts));
    c->SetSettings(online::Settings{true, true, "Ann", "http://127.0.0.1:9"});
    return c;
  }
  static void Run(online::Client& c, long long from, long long to) {
    for (long long t = from; t <= to; t += 16) c.Pump(t);
  }
};

TEST_F(RetryNow, AWaitingRunGoesAtOnceHereAndAfterARestartAndTheWaitGrowsAgain) {
  const std::string runPath = dir + "/kept.zxrun";
  std::string error;
  ASSERT_TRUE(runs::WriteFile(runPath, testfiles::SampleRun(), error)) << error;
  {
    auto c = Make();
    ASSERT_TRUE(c->Share(runPath, error)) << error;
    Run(*c, kT0, kT0 + 1000);
    EXPECT_EQ(*posts, 1);  // then it waits two seconds
    c->RetryNow();
    Run(*c, kT0 + 1016, kT0 + 1100);
    EXPECT_EQ(*posts, 2);
    Run(*c, kT0 + 1116, kT0 + 2000);
    EXPECT_EQ(*posts, 2) << "after the try asked for, the backoff holds again";
  }
  auto again = Make();
  Run(*again, kT0 + 2100, kT0 + 2500);
  EXPECT_EQ(*posts, 2) << "the wait outlasts a restart";
  again->RetryNow();
  Run(*again, kT0 + 2516, kT0 + 2600);
  EXPECT_EQ(*posts, 3);
  EXPECT_EQ(again->Waiting(), 1);
}

}  // namespace
