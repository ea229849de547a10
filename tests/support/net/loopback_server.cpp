/*
 * Listens on a loopback port picked by the kernel and answers connections one after another on a
 * single background thread. The constructor starts that thread only once the socket is listening.
 * For each client the thread collects the request head, records it under the mutex shared with
 * requests(), sits out the stall and sends the scripted bytes. Waits for input and stalls are cut
 * into short slices so that the stop flag set by the destructor is noticed soon.
 */
#include "tests/support/net/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace vyr::test {
namespace {

constexpr int kPollMs = 20;
constexpr int kHeadWaitMs = 300;

bool wait_readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

}  // namespace

LoopbackServer::LoopbackServer(ScriptedReply reply) : reply_(std::move(reply)) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd_);
    // Marks the failure: listening() turns false, port_ stays 0 and there is no thread for the
    // destructor to join.
    fd_ = -1;
    return;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // Joined before the close, since serve() goes on polling and accepting on fd_ until it has seen
  // stop_.
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}
std::string LoopbackServer::https_url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::requests() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::string LoopbackServer::response(int status, const std::string& body, const std::string& headers) {
  return "HTTP/1.1 " + std::to_string(status) + " Scripted\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

void LoopbackServer::serve() {
  while (!stop_) {
    if (!wait_readable(fd_, kPollMs)) continue;
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    ++connections_;
    answer(client);
    ::close(client);
  }
}

void LoopbackServer::answer(int client) {
  // The head, up to its blank line; a client that sends something else (a
  // TLS greeting) is answered after a short wait all the same.
  std::string head;
  const auto start = std::chrono::steady_clock::now();
  while (!stop_ && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited > std::chrono::milliseconds(kHeadWaitMs)) break;
    if (!wait_readable(client, kPollMs)) continue;
    char buf[4096];
    const ssize_t n = ::recv(client, buf, sizeof buf, 0);
    if (n <= 0) break;
    head.append(buf, static_cast<std::size_t>(n));
  }
  {
    // Recorded before the reply goes out, so a client that has read reply bytes already finds its
    // request in requests().
    const std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(head);
  }
  // Stalls round up to whole slices: 50 ms sleeps three times, about 60 ms in all.
  for (int waited = 0; waited < reply_.stall_ms && !stop_; waited += kPollMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  std::size_t sent = 0;
  while (!stop_ && sent < reply_.bytes.size()) {
    // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a client that
    // hung up an error return instead of a SIGPIPE, which by default ends the test process.
    const ssize_t n = ::send(client, reply_.bytes.data() + sent, reply_.bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace vyr::test
