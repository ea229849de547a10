/*
 * Performs one blocking GET with libcurl and collects the body in memory up to a cap. https_get
 * builds the address and get_url does the work: it checks the scheme, sets every option on a
 * handle of its own, runs the transfer and fills the reply. During the transfer write_body appends
 * to the reply through a BodySink. Calls share only the one-time global setup.
 */
#include "platform/https_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace vyr::platform {
namespace {

constexpr const char* kLoopbackPrefix = "http://127.0.0.1:";

// The GET's one owned easy handle and its header list, freed exactly once
// (close) on every path.
class WinHttpHandle {
 public:
  WinHttpHandle() : easy_(curl_easy_init()) {}
  ~WinHttpHandle() { close(); }
  WinHttpHandle(const WinHttpHandle&) = delete;
  WinHttpHandle& operator=(const WinHttpHandle&) = delete;

  void close() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    // The header list is freed after the easy handle, because libcurl does not copy the list and
    // the handle still points to it.
    if (headers_ != nullptr) curl_slist_free_all(headers_);
    easy_ = nullptr;
    headers_ = nullptr;
  }
  CURL* get() const { return easy_; }
  bool add_header(const std::string& line) {
    // The append returns null on failure and leaves the old list intact, so headers_ is replaced
    // only on success and nothing leaks.
    curl_slist* grown = curl_slist_append(headers_, line.c_str());
    if (grown == nullptr) return false;
    headers_ = grown;
    return true;
  }
  curl_slist* headers() const { return headers_; }

 private:
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
};

struct BodySink {
  std::string* body = nullptr;
  std::size_t cap = 0;
};

// Called by libcurl for each piece of the body. Returning fewer bytes than were offered makes
// libcurl abort with a write error. With a cap of 10 and 8 bytes stored, 2 more are accepted and 3
// are refused; the min keeps the unsigned subtraction from wrapping.
std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  BodySink& sink = *static_cast<BodySink*>(user);
  const std::size_t n = size * count;
  // A body exactly at the cap passes; one byte more refuses the transfer.
  if (n > sink.cap - std::min(sink.cap, sink.body->size())) return 0;
  sink.body->append(data, n);
  return n;
}

}  // namespace

void https_global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace detail {

HttpsReply get_url(const std::string& url, const std::string& user_agent, const std::string& accept, int timeout_ms,
                   std::size_t cap) {
  HttpsReply reply;
  // rfind with position 0 tests only the start of the text, so a prefix found later in the address
  // does not count.
  const bool loopback = url.rfind(kLoopbackPrefix, 0) == 0;
  if (!loopback && url.rfind("https://", 0) != 0) return reply;
  https_global_init();
  WinHttpHandle request;
  CURL* easy = request.get();
  if (easy == nullptr) return reply;

  // Integer division: a timeout of 10 is raised to 1000, so t is 250, the connect limit 500 ms and
  // the total limit 1000 ms.
  const long t = static_cast<long>(std::max(timeout_ms, 1000) / 4);
  // "Accept:" with no value tells libcurl to leave out the Accept header it would otherwise send
  // by itself.
  if (!accept.empty() ? !request.add_header("Accept: " + accept) : !request.add_header("Accept:")) return reply;
  BodySink sink{&reply.body, cap};

  // The && chain stops at the first option that fails, and the request is then not sent with only
  // part of its settings.
  bool set = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https") == CURLE_OK;
  // Keeps libcurl from using signals for timeouts, which do not suit a GET run on a worker thread.
  set = set && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_USERAGENT, user_agent.c_str()) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headers()) == CURLE_OK;
  // A redirect is not followed; its 3xx status comes back as the reply's status.
  set = set && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  // The loopback address is never sent through an environment proxy.
  set = set && curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost") == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 2 * t) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 4 * t) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &write_body) == CURLE_OK;
  set = set && curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
  if (!set) return reply;

  const CURLcode done = curl_easy_perform(easy);
  long status = 0;
  // Asked even after a failed transfer, so a body refused at the cap still reports the status that
  // came with it.
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) {
    reply.status = static_cast<std::int32_t>(std::clamp(status, 0L, 999L));
  }
  // ok speaks of the transfer, not the status: a complete 404 page gives ok with status 404. After
  // a failure body may hold the part that arrived, so check ok first.
  reply.ok = done == CURLE_OK;
  return reply;
}

}  // namespace detail

HttpsReply https_get(const std::string& host, const std::string& path, const std::string& user_agent,
                     const std::string& accept, int timeout_ms, std::size_t cap) {
  if (host.empty() || path.empty() || path.front() != '/') return {};
  return detail::get_url("https://" + host + path, user_agent, accept, timeout_ms, cap);
}

}  // namespace vyr::platform
