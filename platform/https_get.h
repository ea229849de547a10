#pragma once
// One blocking GET over HTTPS (libcurl), for the release check's worker
// thread. It never throws and never logs: every failure is a reply that is
// not ok, with the status filled in when one was received.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vyr::platform {

struct HttpsReply {
  bool ok = false;           // the response arrived and its whole body fit the cap
  std::int32_t status = 0;   // the HTTP status, 0 when none was received
  std::string body;          // the body's bytes as received
};

// curl_global_init, once per process; call it on the main thread before any
// worker runs a GET. Never undone: a detached worker may still run at exit.
void https_global_init();

// GET "https://" + host + path on port 443 with the user agent and, when
// not empty, `accept` as the only accepted media type. An empty host or a
// path that does not begin with "/" gives the default reply at once.
// With t = max(timeout_ms, 1000) / 4, resolve plus connect may take 2t and
// the whole exchange 4t. A body longer than cap bytes is refused.
HttpsReply https_get(const std::string& host, const std::string& path, const std::string& user_agent,
                     const std::string& accept, int timeout_ms, std::size_t cap);

namespace detail {
// The transport behind https_get, for a full address: "https://..." or a
// plain "http://127.0.0.1:<port>/..." (the tests' loopback server). Any
// other address gives the default reply without a connection.
HttpsReply get_url(const std::string& url, const std::string& user_agent, const std::string& accept, int timeout_ms,
                   std::size_t cap);
}  // namespace detail

}  // namespace vyr::platform
