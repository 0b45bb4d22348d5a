// Links to store pages of apps, and the way the notices open links: through the device's
// opener by default, through a stand-in where a scene wants to see the link instead.
#pragma once

#include <functional>
#include <string>

using UrlOpener = std::function<bool(const std::string& url)>;

struct StoreLinks {
  static std::string Android(const std::string& packageName) { return "market://details?id=" + packageName; }
  static std::string AppStore(const std::string& appId) { return "itms-apps://itunes.apple.com/app/id" + appId; }
};
