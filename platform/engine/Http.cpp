/*
 * Creates requests and hands a finished transfer over to the main thread, with the atomic
 * finished_ flag as the only signal between the two.
 */
#include "platform/engine/Http.h"

#include <exception>

#include "core/Log.h"
#include "platform/engine/World.h"

namespace engine {

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body) {
  auto request = Get(std::move(url));
  request->post_ = true;
  request->requestBody_ = std::move(body);
  return request;
}

void HttpRequest::MarkFinished() {
  // The results must be written before this store, which makes them visible to whoever reads the
  // flag with acquire. It also comes before the wake-up, so the woken frame finds it set.
  finished_.store(true, std::memory_order_release);
  World::Wake();  // the world delivers the result at its next frame
}

void HttpRequest::DeliverIfFinished() {
  if (done_ || !finished_.load(std::memory_order_acquire)) return;
  // Set before the callback, whose result checks need it, and so that the completion runs only
  // once.
  done_ = true;
  if (!onComplete) return;
  try {
    onComplete(*this);
  } catch (const std::exception& e) {
    zolb::core::Log::Exception("Completion of " + url_ + " failed: " + e.what());
  }
}

}  // namespace engine
