/*
 * Sends real HTTP requests over loopback and checks status, body, error text and the thread on
 * which completion runs. A request goes out from the test's thread; the loops then alternate
 * frames of the TestWorld with short sleeps, because completion is expected to arrive while frames
 * are stepped. Each test builds its own server, so no routes or ports are shared between tests.
 * The loops are bounded, so a request that never finishes ends in a failed expectation instead of
 * a hang.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/engine/Component.h"
#include "platform/engine/Http.h"
#include "platform/engine/SceneObject.h"
#include "tests/platform/LoopbackServer.h"
#include "tests/platform/TestWorld.h"

namespace {

using engine::HttpRequest;
using testing_support::TestWorld;

// The routes the requests below are sent to.
struct LoopbackServer : testing_support::LoopbackServer {
  LoopbackServer() {
    server.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("{\"place\":41}", "application/json"); });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content("failure", "text/plain");
    });
    // The chain has no end: /hop/0 redirects to /hop/1, that to /hop/2 and so on, so only the
    // client's redirect limit can stop it.
    server.Get(R"(/hop/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
      r.set_redirect("/hop/" + std::to_string(std::stoi(q.matches[1]) + 1));
    });
    // Start comes last so that the routes are registered before the server's thread begins to
    // listen.
    Start();
  }
};

// A port that accepts connections (the kernel's backlog) and never answers.
struct SilentPort {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  SilentPort() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed sin_port asks the kernel for a free port; getsockname reads back which one it
    // gave.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Nothing calls accept. The kernel completes the handshake for the backlog, so connecting
    // succeeds and the request has to end by its overall timeout.
    listen(fd, 4);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
  }
  ~SilentPort() { close(fd); }
};

// Yields a port number on which nothing listens any more, so connecting to it is refused. The
// number is read before the destructor closes the socket.
int ClosedPort() {
  SilentPort p;
  return p.port;  // closed again when p goes
}

// Sends the request and steps frames until its completion has run on the main thread.
std::shared_ptr<HttpRequest> Complete(TestWorld& t, std::shared_ptr<HttpRequest> request, bool& completedOnMain) {
  const auto mainThread = std::this_thread::get_id();
  // The flag is captured by reference, so the caller's bool must live until the request has
  // completed.
  request->onComplete = [&completedOnMain, mainThread](HttpRequest&) {
    completedOnMain = std::this_thread::get_id() == mainThread;
  };
  request->connectTimeoutMs = 1000;
  request->timeoutMs = 1500;
  request->Send();
  // A thousand rounds of at least 5 ms make 5 s or more, well past the 1500 ms timeout, so the
  // silent port's request can fail by itself before the loop gives up.
  for (int i = 0; i < 1000 && !request->isDone(); ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return request;
}

TEST(Http, AnswersAndFailuresReachTheMainThread) {
  TestWorld t;
  LoopbackServer server;
  SilentPort silent;
  struct Case {
    std::string url;
    // With a limit of 3 the endless chain becomes a network error with status 0; with 0 the
    // redirect answer itself is the result, status 302 and no error.
    int redirectLimit;
    long status;
    bool networkError, httpError;
    std::string body, error;
  };
  const Case cases[] = {
      {server.Url("/ok"), 32, 200, false, false, "{\"place\":41}", ""},
      {server.Url("/missing"), 32, 404, false, true, "", "HTTP/404"},
      {server.Url("/broken"), 32, 500, false, true, "failure", "HTTP/500"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 32, 0, true, false, "", ""},
      {server.Url("/hop/0"), 3, 0, true, false, "", "Redirect limit exceeded"},
      {server.Url("/hop/0"), 0, 302, false, false, "", ""},  // no redirect followed
      {"http://127.0.0.1:" + std::to_string(silent.port) + "/", 32, 0, true, false, "", ""},
  };
  for (const Case& c : cases) {
    bool onMain = false;
    auto request = HttpRequest::Get(c.url);
    request->redirectLimit = c.redirectLimit;
    Complete(t, request, onMain);
    ASSERT_TRUE(request->isDone()) << c.url;
    EXPECT_TRUE(onMain) << c.url;
    EXPECT_EQ(request->responseCode(), c.status) << c.url;
    EXPECT_EQ(request->isNetworkError(), c.networkError) << c.url;
    EXPECT_EQ(request->isHttpError(), c.httpError) << c.url;
    // The body of the redirect answer is left open, so it is not compared.
    if (c.status != 302) {
      EXPECT_EQ(request->text(), c.body) << c.url;
    }
    if (!c.error.empty()) {
      EXPECT_EQ(request->error(), c.error) << c.url;
    }
    // The refused and the timed-out rows fix no wording, but a network error must still carry some
    // message.
    if (c.networkError) {
      EXPECT_FALSE(request->error().empty()) << c.url;
    }
  }
}

// The routine holds the request by value, but writes to the caller's string, which must outlive
// it.
engine::Routine AwaitRequest(std::shared_ptr<HttpRequest> request, std::string& body) {
  request->Send();
  co_await engine::WaitForCompletion(request);
  body = request->text();
}

TEST(Http, ATimedSequenceCanWaitForARequest) {
  TestWorld t;
  LoopbackServer server;
  struct Owner : engine::Behaviour {};
  auto& owner = engine::SceneObject::Create("o").AddComponent<Owner>();
  std::string body;
  owner.StartCoroutine(AwaitRequest(HttpRequest::Get(server.Url("/ok")), body));
  // The body doubles as the finished flag, which works because /ok answers with text that is not
  // empty.
  for (int i = 0; i < 1000 && body.empty(); ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(body, "{\"place\":41}");
}

// Atomic, because the waker may run on another thread while the test's loop reads the count.
std::atomic<int> wakes{0};

// A world that sleeps while a request is under way is woken when its answer has come.
TEST(Http, AFinishedRequestWakesTheWorld) {
  TestWorld t;
  LoopbackServer server;
  engine::World::SetWaker([] { ++wakes; });
  t.Frames(1);
  auto request = HttpRequest::Get(server.Url("/ok"));
  request->Send();
  for (int i = 0; i < 2500 && !request->isDone(); ++i) {
    // No frame is stepped before the first wake, so the loop depends on the finished request
    // calling the waker.
    if (wakes > 0) {
      EXPECT_EQ(t.world.IdleSeconds(), 0);
      t.Frames(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The waker is static and would otherwise stay installed for later tests.
  engine::World::SetWaker(nullptr);
  EXPECT_TRUE(request->isDone());
}

}  // namespace
