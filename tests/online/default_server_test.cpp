// The browser page's own score server as the world board's default: used when neither
// ZANDROLUX_SERVER nor world.txt names one, never written to world.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "online/client.h"
#include "temp_folder.h"

namespace {

// A network that only notes the addresses asked for.
class Recorder : public online::Http {
 public:
  explicit Recorder(std::vector<std::string>& urls) : urls_(urls) {}
  int Start(online::HttpRequest request) override {
    urls_.push_back(request.url);
    return static_cast<int>(urls_.size());
  }
  bool Poll(int, online::HttpResponse&) override { return false; }

 private:
  std::vector<std::string>& urls_;
};

class DefaultServer : public testfiles::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    if (const char* env = std::getenv("ZANDROLUX_SERVER")) savedEnv_ = env;
    unsetenv("ZANDROLUX_SERVER");
  }
  void TearDown() override {
    if (savedEnv_) setenv("ZANDROLUX_SERVER", savedEnv_->c_str(), 1);
    TempFolderTest::TearDown();
  }
  std::string WorldTxt() const {
    std::ifstream in(dir + "/world.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::optional<std::string> savedEnv_;
};

TEST_F(DefaultServer, IsUsedOnlyWhenNothingElseNamesAServer) {
  struct Case {
    const char* env;       // ZANDROLUX_SERVER, nullptr for unset
    const char* settings;  // server= in world.txt
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "", "http://page.example:8080"},
      {nullptr, "http://mine.example", "http://mine.example"},
      {"http://env.example", "", "http://env.example"},
      {"http://env.example", "http://mine.example", "http://env.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.env ? c.env : "-") + " / " + c.settings);
    if (c.env) setenv("ZANDROLUX_SERVER", c.env, 1);
    std::vector<std::string> urls;
    online::Client client(dir + "/", std::make_unique<Recorder>(urls));
    online::Settings s = client.GetSettings();
    s.server = c.settings;
    client.SetSettings(s);
    client.SetDefaultServer("http://page.example:8080");
    EXPECT_EQ(client.Server(), c.expected);
    client.WantBoard(1);
    client.Pump(1'800'000'000'000);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], std::string(c.expected) + "/api/boards/A");
    EXPECT_EQ(WorldTxt().find("page.example"), std::string::npos) << WorldTxt();
    unsetenv("ZANDROLUX_SERVER");
  }
}

// The page learns its server a moment after the start: a board asked for meanwhile goes there then.
TEST_F(DefaultServer, ArrivingLateStillServesTheBoardAskedFor) {
  std::vector<std::string> urls;
  online::Client client(dir + "/", std::make_unique<Recorder>(urls));
  client.WantBoard(2);
  client.Pump(1'800'000'000'000);
  EXPECT_TRUE(urls.empty());
  EXPECT_EQ(client.Server(), "");
  client.SetDefaultServer("http://page.example:8080");
  client.Pump(1'800'000'000'016);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "http://page.example:8080/api/boards/B");
}

}  // namespace
