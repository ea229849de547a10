#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port for the tests
// of the HTTPS GET's transport: every connection gets the one scripted
// reply (after an optional stall; a reply that promises more bytes than it
// holds is an early close), and the request
// heads are recorded.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vyr::test {

struct ScriptedReply {
  std::string bytes;    // written as they are after the request head
  int stall_ms = 0;     // waited before writing (ended early by the server's end)
};

class LoopbackServer {
 public:
  explicit LoopbackServer(ScriptedReply reply);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool listening() const { return fd_ >= 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path, and the same with https.
  std::string url(const std::string& path) const;
  std::string https_url(const std::string& path) const;
  int connections() const { return connections_.load(); }
  // The bytes received on each connection up to the end of its head.
  std::vector<std::string> requests() const;

  // A whole response: status line, Content-Length, extra header lines
  // (each ending in "\r\n") and the body.
  static std::string response(int status, const std::string& body, const std::string& headers = "");

 private:
  void serve();
  void answer(int client);

  ScriptedReply reply_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace vyr::test
