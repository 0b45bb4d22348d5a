// Opening a link in the browser page: a new tab, without access back to the game's page.
#include <emscripten.h>

#include "core/Log.h"
#include "platform/engine/Device.h"

namespace engine {
namespace {

EM_JS(int, OpenInNewTab, (const char* url), {
  const link = UTF8ToString(url);
  let target;
  try {
    target = new URL(link, document.baseURI);
  } catch (e) {
    return 0;
  }
  // Only web links: a javascript: or data: link would run in or replace the page.
  if (target.protocol !== 'http:' && target.protocol !== 'https:') return 0;
  window.open(target.href, '_blank', 'noopener,noreferrer');
  return 1;
});

}  // namespace

bool Device::OpenURL(const std::string& url) {
  if (url.empty() || !OpenInNewTab(url.c_str())) {
    zolb::core::Log::Warning("Not a link to open: " + url);
    return false;
  }
  return true;
}

}  // namespace engine
