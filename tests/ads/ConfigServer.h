// A loopback HTTP server for the remote configuration document, on a free port of 127.0.0.1,
// serving for the test's lifetime. The answer can be changed between fetches; requests are
// counted, so tests can tell a fetch from a cache hit.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class ConfigServer {
 public:
  ConfigServer() {
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
      ++requests_;
      std::lock_guard lock(mutex_);
      response.status = status_;
      response.set_content(document_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ConfigServer() {
    server_.stop();
    thread_.join();
  }

  void Serve(std::string document, int status = 200) {
    std::lock_guard lock(mutex_);
    document_ = std::move(document);
    status_ = status;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  int requests() const { return requests_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::string document_ = "{}";
  int status_ = 200;
};

}  // namespace testing_support
