// The world board's client (see client.h).
#include "online/client.h"

#include <utility>

namespace online {

struct Client::Impl {
  std::string folder;
  std::unique_ptr<Http> http;
  Settings settings;
  std::string defaultServer;
};

Client::Client(std::string folder, std::unique_ptr<Http> http) : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
  impl_->http = std::move(http);
}

Client::~Client() = default;

const Settings& Client::GetSettings() const { return impl_->settings; }
void Client::SetSettings(const Settings& settings) { impl_->settings = settings; }
std::string Client::Server() const {
  return impl_->settings.server.empty() ? impl_->defaultServer : impl_->settings.server;
}
void Client::SetDefaultServer(const std::string& server) { impl_->defaultServer = server; }
bool Client::Active() const { return false; }
bool Client::Share(const std::string&, std::string&) { return true; }
int Client::Waiting() const { return 0; }
void Client::Pump(long long) {}
void Client::WantBoard(int) {}
WorldBoard Client::Board(int, long long) const { return {}; }
void Client::WantRunFile(const std::string&) {}
Client::Download Client::RunFile(const std::string&, std::vector<uint8_t>&, std::string&) const {
  return Download::kNone;
}
std::vector<Notice> Client::TakeNotices() { return {}; }

}  // namespace online
