// HTTP GET and POST: on the desktop with libcurl on a worker thread, in the browser with its
// fetch. The request is made and read on the main thread:
// Send starts the transfer; when it has finished, the world marks the request done and runs
// its completion during the next frame, so results are only ever seen on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  static std::shared_ptr<HttpRequest> Get(std::string url);
  // `body` goes as text/plain, which a browser sends to another origin without asking first.
  static std::shared_ptr<HttpRequest> Post(std::string url, std::string body);

  // Settings, before Send. A redirect limit of 0 follows no redirects (the 3xx answer is the
  // result); a chain longer than the limit fails as a connection error.
  int redirectLimit = 32;
  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;
  std::function<void(HttpRequest&)> onComplete;

  // Starts the transfer and tracks it in the current world.
  void Send();

  // Results, valid once done.
  bool isDone() const { return done_; }
  // No answer: refused, unreachable, timed out, too many redirects.
  bool isNetworkError() const { return done_ && !error_.empty() && status_ == 0; }
  // An answer with status 400 or above.
  bool isHttpError() const { return done_ && status_ >= 400; }
  long responseCode() const { return status_; }
  const std::string& text() const { return body_; }
  const std::string& error() const { return error_; }
  const std::string& url() const { return url_; }

  // World side.
  void DeliverIfFinished();
  void Abandon() { abandoned_ = true; }

 private:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}
  void Perform();
  // Called by the transfer once the results are written, on whichever thread it ran.
  void MarkFinished();

  std::string url_;
  bool post_ = false;
  std::string requestBody_;
  // Written by the worker before `finished_` is set (release), read after it (acquire).
  long status_ = 0;
  std::string body_, error_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> abandoned_{false};
  bool sent_ = false, done_ = false;
};

}  // namespace engine
