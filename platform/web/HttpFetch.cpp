// The browser's transfer of an HTTP request: emscripten's fetch, which calls back on the main
// thread from the browser's event loop; the world delivers the result at the next frame, as on
// the desktop. The browser follows redirects by its own limit and applies its own connection
// timeout; the whole-request timeout is ours.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "platform/engine/Http.h"
#include "platform/engine/World.h"

namespace engine {

void HttpRequest::Send() {
  if (sent_) return;
  sent_ = true;
  World::Current().Track(shared_from_this());
  Perform();
}

void HttpRequest::Perform() {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, post_ ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  static const char* const textHeaders[] = {"Content-Type", "text/plain", nullptr};
  if (post_) {
    // The request (and its body) lives until the answer came: the holder below keeps it.
    attr.requestData = requestBody_.data();
    attr.requestDataSize = requestBody_.size();
    attr.requestHeaders = textHeaders;
  }
  attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs > 0 ? timeoutMs : 0);
  // The request stays alive until its answer came, whoever else lets go of it.
  attr.userData = new std::shared_ptr<HttpRequest>(shared_from_this());
  auto finished = [](emscripten_fetch_t* fetch) {
    std::unique_ptr<std::shared_ptr<HttpRequest>> holder(static_cast<std::shared_ptr<HttpRequest>*>(fetch->userData));
    HttpRequest& request = **holder;
    request.status_ = fetch->status;
    if (request.status_ == 0) {
      // Refused, unreachable, timed out or blocked by the browser (another origin that does not
      // allow the page): the page learns no more than that.
      request.error_ = std::string("no answer") + (fetch->statusText[0] ? std::string(": ") + fetch->statusText : "");
    } else {
      if (fetch->data && fetch->numBytes > 0) request.body_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      if (request.status_ >= 400) request.error_ = "HTTP/" + std::to_string(request.status_);
    }
    emscripten_fetch_close(fetch);
    request.MarkFinished();
  };
  attr.onsuccess = finished;
  attr.onerror = finished;
  if (!emscripten_fetch(&attr, url_.c_str())) {
    delete static_cast<std::shared_ptr<HttpRequest>*>(attr.userData);
    error_ = "cannot create a transfer";
    MarkFinished();
  }
}

}  // namespace engine
