// The desktop transfer of an HTTP request: libcurl, run on a worker of the thread pool.
#include "platform/engine/Http.h"

#include <curl/curl.h>

#include <exception>

#include "core/Log.h"
#include "platform/engine/ThreadPool.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// libcurl calls this for each piece of the response as it arrives, so the body grows by appending.
// The return value must equal the number of bytes offered, as a smaller count makes libcurl fail
// the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Aborts the transfer of a request whose world has gone, so the program ends promptly.
int Progress(void* abandoned, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero answer makes curl_easy_perform give up with CURLE_ABORTED_BY_CALLBACK, so an
  // abandoned request ends in Perform's failure branch.
  return static_cast<std::atomic<bool>*>(abandoned)->load() ? 1 : 0;
}

void InitCurlOnce() {
  // The static is initialized once even when several threads arrive together, and Send gets here
  // before it queues the work.
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialized) zolb::core::Log::Exception("libcurl failed to initialize");
}

}  // namespace

void HttpRequest::Send() {
  if (sent_) return;
  sent_ = true;
  InitCurlOnce();
  World::Current().Track(shared_from_this());
  // The captured pointer keeps the request alive until Perform returns, since libcurl is handed
  // plain pointers into its members.
  ThreadPool::Shared().Run([self = shared_from_this()] { self->Perform(); });
}

void HttpRequest::Perform() {
  CURL* curl = curl_easy_init();
  if (!curl) {
    error_ = "cannot create a transfer";
    MarkFinished();
    return;
  }
  char message[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With a limit of 0 a redirect is not followed: a 302 is then the final answer, with status_ 302
  // and no error.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, redirectLimit > 0 ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(redirectLimit));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body_);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abandoned_);
  curl_slist* headers = nullptr;
  if (post_) {
    // libcurl does not copy these bytes, so requestBody_ must stay unchanged until the transfer
    // ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, requestBody_.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    // The body at once: no wait for a "100 Continue" that a plain server never sends.
    headers = curl_slist_append(headers, "Content-Type: text/plain");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  }
  const CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  if (rc == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
  } else {
    status_ = 0;
    body_.clear();
    error_ = rc == CURLE_TOO_MANY_REDIRECTS ? "Redirect limit exceeded"
                                            : std::string(*message ? message : curl_easy_strerror(rc));
  }
  // An answer such as 404 is a completed transfer: status_ and the body stay, and error_ becomes
  // "HTTP/404".
  if (rc == CURLE_OK && status_ >= 400) error_ = "HTTP/" + std::to_string(status_);
  curl_easy_cleanup(curl);
  MarkFinished();
}

}  // namespace engine
