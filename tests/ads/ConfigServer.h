// The remote configuration document on a loopback server. The answer can be changed between
// fetches; requests are counted, so tests can tell a fetch from a cache hit.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "tests/platform/LoopbackServer.h"

namespace testing_support {

class ConfigServer {
 public:
  ConfigServer() {
    loopback_.server.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
      ++requests_;
      std::lock_guard lock(mutex_);
      response.status = status_;
      response.set_content(document_, "application/json");
    });
    loopback_.Start();
  }

  void Serve(std::string document, int status = 200) {
    std::lock_guard lock(mutex_);
    document_ = std::move(document);
    status_ = status;
  }
  std::string Url() const { return loopback_.Url("/config"); }
  int requests() const { return requests_; }

 private:
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::string document_ = "{}";
  int status_ = 200;
  // Last, so it stops serving before the answer it reads goes.
  LoopbackServer loopback_;
};

}  // namespace testing_support
