// The GET's transport against a loopback server; nothing leaves 127.0.0.1.
#include "platform/https_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/open_url.h"
#include "tests/support/net/loopback_server.h"

namespace vyr::platform {
namespace {

using test::LoopbackServer;
using test::ScriptedReply;

constexpr const char* kAgent = "Marrowdale/1.3";
constexpr const char* kAccept = "application/vnd.github+json";

// One scripted answer and what the caller must see. body_size is compared only when ok is set.
struct TransportCase {
  const char* name;
  ScriptedReply reply;
  // The largest body accepted, in bytes: 1000 passes and 1001 fails.
  std::size_t cap;
  bool ok;
  // Stays 0 when no status line arrived; a reply cut short later still reports its 200.
  std::int32_t status;
  std::size_t body_size;
};

TEST(HttpsGet, LoopbackTransportTable) {
  const std::string exact(1000, 'a');
  const std::string over(1001, 'b');
  const TransportCase cases[] = {
      {"body exactly at the cap", {LoopbackServer::response(200, exact)}, 1000, true, 200, 1000},
      {"one byte over the cap", {LoopbackServer::response(200, over)}, 1000, false, 200, 0},
      {"a redirect is its own answer",
       {LoopbackServer::response(301, "moved", "Location: http://127.0.0.1:1/elsewhere\r\n")},
       1000, true, 301, 5},
      {"a stall past the time-out", {LoopbackServer::response(200, "late"), 3000}, 1000, false, 0, 0},
      {"closed before the promised body",
       {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789"},
       1000, false, 200, 10},
  };
  for (const TransportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh server for each case, so the connection count below belongs to this case alone.
    LoopbackServer server(c.reply);
    ASSERT_TRUE(server.listening());
    const auto start = std::chrono::steady_clock::now();
    // 200 ms counts as 1000: the stall must outlast a whole second.
    const HttpsReply r = detail::get_url(server.url("/q"), kAgent, kAccept, 200, c.cap);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    if (c.ok) {
      EXPECT_EQ(r.body.size(), c.body_size);
    }
    EXPECT_EQ(server.connections(), 1);  // the redirect is not followed
    if (c.reply.stall_ms > 0) {
      // Had the 200 ms been used as given, the call would have ended long before this bound.
      EXPECT_GE(took, std::chrono::milliseconds(900));
    }
  }
}

TEST(HttpsGet, SendsTheAgentAndOnlyTheGivenAcceptType) {
  // The one scripted reply answers both requests.
  LoopbackServer server({LoopbackServer::response(200, "{}")});
  ASSERT_TRUE(detail::get_url(server.url("/repos/x"), kAgent, kAccept, 5000, 1000).ok);
  ASSERT_TRUE(detail::get_url(server.url("/plain"), kAgent, "", 5000, 1000).ok);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // rfind from position 0 can match only at the very start, so this tests the whole request line
  // as a prefix.
  EXPECT_EQ(requests[0].rfind("GET /repos/x HTTP/1.1\r\n", 0), 0u) << requests[0];
  // The line breaks on both sides pin the header to a line of its own with exactly this value.
  EXPECT_NE(requests[0].find("\r\nUser-Agent: Marrowdale/1.3\r\n"), std::string::npos) << requests[0];
  EXPECT_NE(requests[0].find("\r\nAccept: application/vnd.github+json\r\n"), std::string::npos) << requests[0];
  // Without this header the server is not told that a compressed body is welcome.
  EXPECT_EQ(requests[0].find("Accept-Encoding"), std::string::npos) << requests[0];
  // An empty accept type leaves the header out altogether instead of sending a blank or a
  // wildcard.
  EXPECT_EQ(requests[1].find("Accept:"), std::string::npos) << requests[1];
}

TEST(HttpsGet, RefusalsMakeNoConnectionAndHttpsNeedsTls) {
  LoopbackServer server({LoopbackServer::response(200, "{}")});
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  for (const HttpsReply& r : {https_get(host, "repos", kAgent, kAccept, 1000, 100),
                              https_get(host, "", kAgent, kAccept, 1000, 100),
                              https_get("", "/repos", kAgent, kAccept, 1000, 100),
                              detail::get_url("http://localhost:" + std::to_string(server.port()) + "/", kAgent,
                                              kAccept, 1000, 100),
                              detail::get_url("ftp://127.0.0.1/", kAgent, kAccept, 1000, 100)}) {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
  }
  // Status 0 alone could also mean a failed connection; the count proves the refusal came before
  // one.
  EXPECT_EQ(server.connections(), 0);

  // The https form against the plain server: the TLS greeting fails.
  const HttpsReply tls = https_get(host, "/repos", kAgent, kAccept, 1000, 100);
  EXPECT_FALSE(tls.ok);
  EXPECT_EQ(tls.status, 0);
  // The well-formed request did connect, once, and was not tried again in plain http after the
  // failure.
  EXPECT_EQ(server.connections(), 1);
}

TEST(OpenHttpsUrl, RefusesWithoutAskingTheSystem) {
  // Refused are an empty text, a missing host, a scheme other than lower-case https, and a blank,
  // control character, quote, angle bracket or backslash in the address.
  for (const char* url : {"", "https://", "HTTPS://github.com/x", "http://github.com/x", "https://git hub.com",
                          "https://a\tb", "https://a\"b", "https://a'b", "https://a<b", "https://a>b",
                          "https://a\\b", "https://a\nb"}) {
    EXPECT_FALSE(plain_https_url(url)) << url;
    EXPECT_FALSE(open_https_url(url)) << url;
  }
  // The good address goes to the check alone, since open_https_url would hand it to the system.
  EXPECT_TRUE(plain_https_url("https://github.com/pellwin/Marrowdale/releases/latest"));
}

}  // namespace
}  // namespace vyr::platform
