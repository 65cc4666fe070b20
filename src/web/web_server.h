// The HTTP side of the web scanner: the page, the JSON API and the downloads, on cpp-httplib.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace tarvik::web {

class ScanService;

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: a free port
  uint64_t maxUploadBytes = uint64_t{2048} * 1024 * 1024;
  int maxQueue = 64;  // sizes the pool of connection threads
};

// The connection threads for a queue of maxQueue places: every upload in progress holds one, and
// the pages, polls and downloads of the users need their own beside them.
int connectionThreadsFor(int maxQueue);

// The headers every answer carries, and those of the page and of a report.
inline constexpr const char* kReportPolicy = "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'";
inline constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "frame-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";
inline constexpr const char* kDataPolicy = "default-src 'none'; frame-ancestors 'none'";

class WebServer {
 public:
  WebServer(ServerSettings settings, ScanService& scans);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Opens the listening socket; false with the reason.
  bool bind(std::string& error);
  // The port listened on (the one chosen when the settings asked for 0).
  int port() const { return port_; }
  // Serves until stop(); false when serving failed.
  bool run();
  // Stops serving: run() returns once the connections in progress have ended. Safe from any thread.
  void stop();
  bool running() const;

 private:
  void routes();

  ServerSettings settings_;
  ScanService& scans_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = 0;
  int listenFd_ = -1;
};

}  // namespace tarvik::web
