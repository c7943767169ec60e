// The HTTP client against a local server: answers, statuses, refusals, time-outs, size
// bounds, redirects, and the request that runs on its own thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/Http.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each test gets its own server, running on thread_, and its own client. Handlers are registered
// before the server starts listening, and TearDown ends the server thread before the members are
// destroyed.
class LocalServer : public testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain; charset=utf-8");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server_.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
      res.status = 503;
      res.set_header("Retry-After", "7");
      res.set_content("busy", "text/plain");
    });
    // Up to 100 naps of 30 ms make an answer that takes about 3 s. Checking stopping_ between naps
    // lets the handler leave early, so TearDown does not wait out the full time.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 100 && !stopping_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(300'000, 'x'), "application/octet-stream");
    });
    // A chunked answer announces no length, so the client can only notice the excess while
    // receiving. The last piece is the one at offset 1,010,000, which makes 1,020,000 bytes in
    // all.
    server_.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         const std::string piece(10'000, 'y');
                                         sink.write(piece.data(), piece.size());
                                         if (offset > 1'000'000) sink.done();
                                         return true;
                                       });
    });
    server_.Get("/redirect",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // The system picks a free port, so test runs side by side do not collide. Binding here, before
    // the thread starts, means port_ is known when url() needs it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // The wait below keeps a test from sending a request, or TearDown from calling stop(), before
    // the server loop is running.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // The flag goes first so that a /slow handler still napping returns soon; the join then waits
    // for the server loop to end. Destroying thread_ while it is still joinable would terminate
    // the program.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  httplib::Server server_;
  std::thread thread_;
  // Atomic because the test thread writes it while a server thread reads it in /slow.
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  // Declared last, so it is destroyed first, after TearDown has already stopped the server.
  engine::CurlHttp http_;
};

// A port on which nobody listens.
int closedPort() {
  // The zeroed address has port 0, so bind lets the kernel choose a free one and getsockname reads
  // it back. The socket never listens and is closed again, so a connection to that port is
  // refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t length = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace

TEST_F(LocalServer, OkAnswer) {
  const auto r = http_.get(url("/ok"));
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.connectionFailed);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.contentType, "text/plain; charset=utf-8");
  EXPECT_TRUE(r.error.empty());
}

TEST_F(LocalServer, ErrorStatusIsNotAConnectionFailure) {
  const auto r = http_.get(url("/missing"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.connectionFailed);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, "nope");
  EXPECT_NE(r.error.find("404"), std::string::npos);
}

TEST_F(LocalServer, RefusedPortIsAConnectionFailure) {
  const auto r = http_.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/ok");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.connectionFailed);
  // No answer arrived, so the status stays 0; connectionFailed is what separates this from a 404.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(LocalServer, SlowAnswerFailsInTime) {
  engine::HttpOptions options;
  // The limit is a tenth of the 3 s that /slow needs. The lower bound on the elapsed time shows
  // that the request really waited, and the upper one that it did not wait for the answer.
  options.totalTimeoutMs = 300;
  const auto start = Clock::now();
  const auto r = http_.get(url("/slow"), options);
  const auto took = Clock::now() - start;
  EXPECT_FALSE(r.ok);
  // A time-out counts as a failed connection even though the server had accepted the request.
  EXPECT_TRUE(r.connectionFailed);
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::milliseconds(1500));
}

TEST_F(LocalServer, AnswersOverTheBoundFail) {
  engine::HttpOptions options;
  options.maxBytes = 100'000;
  // /big has a known length of 300,000 bytes and /bigchunked has none, so the bound must hold both
  // ways. The part already received is dropped, and connectionFailed stays false because the
  // server did answer.
  for (const char* path : {"/big", "/bigchunked"}) {
    const auto r = http_.get(url(path), options);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_FALSE(r.connectionFailed) << path;
    EXPECT_TRUE(r.body.empty()) << path;
    EXPECT_NE(r.error.find("larger"), std::string::npos) << path << ": " << r.error;
  }
  // The bound is inclusive: exactly 300,000 bytes pass.
  options.maxBytes = 300'000;
  EXPECT_TRUE(http_.get(url("/big"), options).ok);
}

TEST_F(LocalServer, RedirectsAreFollowedOnlyToHttpAndNotForever) {
  const auto followed = http_.get(url("/redirect"));
  EXPECT_TRUE(followed.ok);
  EXPECT_EQ(followed.body, "hello");
  // /loop redirects to itself, so this call returns only because the client gives up after some
  // number of hops.
  const auto looped = http_.get(url("/loop"));
  EXPECT_FALSE(looped.ok);
  const auto toFile = http_.get(url("/tofile"));
  EXPECT_FALSE(toFile.ok);
  EXPECT_EQ(toFile.body.find(std::string(4, '\0')), std::string::npos);
}

TEST_F(LocalServer, OtherSchemesAreRefused) {
  for (const char* target : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
    const auto r = http_.get(target);
    EXPECT_FALSE(r.ok) << target;
    EXPECT_TRUE(r.body.empty()) << target;
  }
}

TEST_F(LocalServer, PendingRequestEndsAndDroppingOneDoesNotWait) {
  auto request = engine::PendingHttp::start(http_, url("/ok"));
  // The deadline turns a request that never finishes into a failed assertion instead of a hanging
  // test.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!request->done() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(request->done());
  EXPECT_EQ(request->response().body, "hello");

  engine::HttpOptions options;
  options.totalTimeoutMs = 800;
  auto slow = engine::PendingHttp::start(http_, url("/slow"), options);
  const auto start = Clock::now();
  // Dropping the handle must return within 100 ms, although the request itself may run until its
  // 800 ms limit.
  slow.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
  // http_ outlives the dropped request: its destructor waits for it at the end of the test.
}

TEST_F(LocalServer, AStopRequestEndsARequestAtOnceWhateverItWaitsFor) {
  // /slow answers after 3 s; the request is stopped after 100 ms, from another thread.
  for (const char* path : {"/slow", "/ok"}) {
    std::stop_source stop;
    engine::HttpOptions options;
    options.stop = stop.get_token();
    if (std::string(path) == "/ok") stop.request_stop();  // stopped before it starts
    // For /ok the stop was already requested, so this thread's later request_stop has no effect.
    // The thread refers to the local stop source and must be joined before the loop body ends.
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      stop.request_stop();
    });
    const auto start = Clock::now();
    const auto r = http_.get(url(path), options);
    const auto took = Clock::now() - start;
    stopper.join();
    EXPECT_FALSE(r.ok) << path;
    // cancelled tells a stop asked for by the caller from a time-out or a server error.
    EXPECT_TRUE(r.cancelled) << path;
    EXPECT_TRUE(r.body.empty()) << path;
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << path;
  }
  // An unstopped token changes nothing.
  std::stop_source unused;
  engine::HttpOptions options;
  options.stop = unused.get_token();
  const auto r = http_.get(url("/ok"), options);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.body, "hello");
}

TEST_F(LocalServer, AClientThatGoesStopsItsRequestsInsteadOfWaitingForThem) {
  auto client = std::make_unique<engine::CurlHttp>();
  engine::HttpResponse response;
  std::thread request([&] { response = client->get(url("/slow")); });
  // The pause gives the other thread time to get its request under way, so that the reset meets a
  // running request.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const auto start = Clock::now();
  client.reset();  // waits only for the stopped request to return
  // response is written by the other thread, so it may be read only after this join.
  request.join();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_TRUE(response.cancelled);
}

TEST_F(LocalServer, RetryAfterIsReadFromTheAnswer) {
  const auto r = http_.get(url("/busy"));
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(r.retryAfterSeconds, 7);
  // -1 stands for an answer without the header, which keeps it apart from a wait of 0 seconds.
  EXPECT_EQ(http_.get(url("/ok")).retryAfterSeconds, -1);
}
