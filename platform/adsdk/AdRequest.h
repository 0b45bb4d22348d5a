// An ad request of the simulated network: built once per load, carrying the test-device
// identifiers under which a real network would serve test ads only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace adsdk {

struct AdRequest {
  std::vector<std::string> testDevices;
  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace adsdk
