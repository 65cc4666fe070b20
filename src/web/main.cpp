// tarvik-web: the web-based scanner. Serves an upload page and a JSON API; scans run in a pool of
// workers; SIGINT and SIGTERM stop it cleanly, removing every scan folder it made.
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tarvik_version.h"
#include "web/scan_service.h"
#include "web/web_options.h"
#include "web/web_server.h"

namespace {

int usageError(const std::string& reason) {
  std::fprintf(stderr, "tarvik-web: %s\n%s", reason.c_str(), tarvik::web::webUsageText().c_str());
  return 2;
}

// The folder that holds the scans: the one given (made when missing), or a new private one under
// the system's temporary folder. made tells whether the whole folder is the server's own.
bool prepareDataDir(std::string& dir, bool& made, std::string& error) {
  namespace fs = std::filesystem;
  made = false;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvik-web-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      error = "cannot make a data folder in the temporary folder: " + std::string(std::strerror(errno));
      return false;
    }
    dir = pattern;
    made = true;
    return true;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make the data folder " + dir + ": " + ec.message();
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    error = "the data folder " + dir + " is not a folder";
    return false;
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write in the data folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tarvik::web::WebOptions opt;
  std::string error;
  if (!tarvik::web::parseWebOptions(argc, argv, opt, error)) return usageError(error);
  if (opt.help) {
    std::fputs(tarvik::web::webUsageText().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::fputs("tarvik-web " TARVIK_VERSION "\n", stdout);
    return 0;
  }

  // A client that goes away mid-answer must not end the server; the stop signals are taken by one
  // thread of their own (blocked here, before any other thread exists, so every thread inherits it).
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  bool madeDataDir = false;
  if (!prepareDataDir(opt.dataDir, madeDataDir, error)) {
    std::fprintf(stderr, "tarvik-web: %s\n", error.c_str());
    return 1;
  }

  tarvik::web::ServiceSettings serviceSettings;
  serviceSettings.dataDir = opt.dataDir;
  serviceSettings.workers = opt.workers;
  serviceSettings.maxQueue = opt.maxQueue;
  serviceSettings.keep = std::chrono::minutes(opt.keepMinutes);
  tarvik::web::ScanService scans(serviceSettings);
  scans.sweep();  // folders left by a server that was killed, once they are old enough

  tarvik::web::ServerSettings serverSettings;
  serverSettings.host = opt.host;
  serverSettings.port = opt.port;
  serverSettings.maxUploadBytes = static_cast<uint64_t>(opt.maxUploadMb) * 1024 * 1024;
  serverSettings.maxQueue = opt.maxQueue;
  tarvik::web::WebServer server(serverSettings, scans);
  if (!server.bind(error)) {
    std::fprintf(stderr, "tarvik-web: cannot listen on %s:%d: %s\n", tarvik::web::urlHost(opt.host).c_str(),
                 opt.port, error.c_str());
    if (madeDataDir) tarvik::web::removeFolder(opt.dataDir);
    return 1;
  }
  scans.start();

  std::thread signalWaiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    scans.requestStop();  // uploads and scans in progress end now
    server.stop();
  });

  std::printf("listening on http://%s:%d/\n", tarvik::web::urlHost(opt.host).c_str(), server.port());
  std::fflush(stdout);
  const bool served = server.run();
  if (!served) {
    std::fprintf(stderr, "tarvik-web: the server stopped serving\n");
    ::kill(::getpid(), SIGTERM);  // wakes the signal thread
  }
  signalWaiter.join();
  scans.stop();
  if (madeDataDir) tarvik::web::removeFolder(opt.dataDir);
  return served ? 0 : 1;
}
