// The web scanner under load, through its JSON API: tarvik-web runs as a child process on a free
// loopback port (its default workers and queue), its scans in WORKDIR/data and its messages in
// WORKDIR/server.log, and is stopped with SIGTERM at the end; it must then exit 0 and leave its
// data folder empty.
//
//   web_bench load SERVER WORKDIR FILE [CLIENTS [SECONDS]]
//   web_bench large SERVER WORKDIR FILE
//
// load: CLIENTS threads (default 16) for SECONDS (default 30) each upload FILE (one multipart body
// built once in memory and shared by every client), poll the scan's state every 20 ms until it is
// done, check that it passed and delete it, so that the disk does not fill. A 503 is counted and
// tried again after a short pause. Prints the scans done, their rate, the median and 99th
// percentile of the time from the start of an upload to its verdict, the refusals and failures,
// and the server's peak memory (VmHWM) just before it is stopped.
//
// large: one client uploads FILE streamed from disk (never held in memory) to a fresh server and
// waits for its verdict; prints the size, the upload and upload + scan times, the verdict and the
// server's peak memory, which must not grow with the file.
//
// The exit status is 0 when every scan passed and the server stopped cleanly, 1 otherwise, 2 on a
// usage error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kRefusalPause = std::chrono::milliseconds(250);
constexpr size_t kChunk = 1 << 20;  // bytes handed to the connection at a time

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double mebibytes(uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

// tarvik-web as a child process: started on 127.0.0.1 port 0, its port read from the line it
// prints when it is ready.
class ServerProcess {
 public:
  ~ServerProcess() {
    if (pid_ > 0) {  // an early return: the server must not outlive the benchmark
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  bool start(const std::string& exe, const std::string& workDir) {
    dataDir_ = workDir + "/data";
    logPath_ = workDir + "/server.log";
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) return fail("cannot make " + dataDir_ + ": " + ec.message());
    const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0) return fail("cannot write " + logPath_ + ": " + std::strerror(errno));
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
      ::close(log);
      return fail(std::string("pipe: ") + std::strerror(errno));
    }
    // Everything the child needs is made before the fork: it only calls what is safe there.
    std::vector<std::string> args = {exe, "--listen", "127.0.0.1:0", "--data-dir", dataDir_};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string execFailed = "cannot run " + exe + "\n";
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
      ::close(log);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      return fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
      // A benchmark that dies without stopping the server stops it all the same.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(127);
      ::dup2(pipeFds[1], 1);
      ::dup2(log, 2);
      ::execv(argv[0], argv.data());
      if (::write(2, execFailed.data(), execFailed.size()) < 0) ::_exit(127);
      ::_exit(127);
    }
    ::close(log);
    ::close(pipeFds[1]);
    out_ = pipeFds[0];
    started_ = Clock::now();

    // The line "listening on http://127.0.0.1:PORT/", within 30 seconds.
    std::string line;
    while (line.find('\n') == std::string::npos) {
      pollfd p{out_, POLLIN, 0};
      const int left = 30000 - static_cast<int>(secondsSince(started_) * 1000);
      if (left <= 0 || ::poll(&p, 1, left) <= 0) return fail("the server did not say it was listening within 30 s");
      char buf[256];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) return fail("the server ended before listening: " + messages());
      line.append(buf, static_cast<size_t>(n));
    }
    const std::string prefix = "listening on http://127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return fail("unexpected first line from the server: " + line);
    port_ = std::atoi(line.c_str() + prefix.size());
    if (port_ <= 0) return fail("no port in the server's line: " + line);
    return true;
  }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& error() const { return error_; }

  // A field of /proc/PID/status (VmHWM, VmRSS) in MB, or -1.
  double memoryMb(const char* field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
      if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;  // kB
    return -1;
  }

  // SIGTERM, then up to 60 s for the server to end (SIGKILL after that). True when it exited 0
  // and left its data folder empty; report says so either way.
  bool stop(std::string& report) {
    const Clock::time_point t0 = Clock::now();
    ::kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    while (secondsSince(t0) < 60) {
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        ended = true;
        break;
      }
      if (r < 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double took = secondsSince(t0);
    if (!ended) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    size_t left = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dataDir_, ec), end; !ec && it != end; it.increment(ec)) ++left;

    char buf[160];
    bool ok = true;
    if (!ended) {
      ok = false;
      std::snprintf(buf, sizeof buf, "SIGTERM: NOT ENDED after %.0f s, killed", took);
    } else if (WIFEXITED(status)) {
      ok = WEXITSTATUS(status) == 0;
      std::snprintf(buf, sizeof buf, "SIGTERM: exit status %d after %.2f s", WEXITSTATUS(status), took);
    } else {
      ok = false;
      std::snprintf(buf, sizeof buf, "SIGTERM: ENDED BY SIGNAL %d after %.2f s", WTERMSIG(status), took);
    }
    report = buf;
    if (ec) {
      ok = false;
      report += ", data folder unreadable: " + ec.message();
    } else if (left == 0) {
      report += ", data folder empty";
    } else {
      ok = false;
      report += ", DATA FOLDER NOT EMPTY (" + std::to_string(left) + " entries)";
    }
    return ok;
  }

  // What the server wrote on its standard error, or "".
  std::string messages() const {
    std::ifstream in(logPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  bool fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  Clock::time_point started_;
  std::string dataDir_, logPath_, error_;
};

// The multipart/form-data body of one upload (the field "file" alone), POSTed through a content
// provider so that it is never copied per request: either the whole body built once in memory and
// shared by every client, or the part headers in memory and the file's bytes read from disk as
// they are sent.
class UploadBody {
 public:
  ~UploadBody() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool open(const std::string& path, bool inMemory, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return false;
    }
    fileBytes_ = static_cast<uint64_t>(st.st_size);
    std::mt19937_64 rng(std::random_device{}());
    char boundary[64];
    std::snprintf(boundary, sizeof boundary, "TarvikWebBench%016llx", static_cast<unsigned long long>(rng()));
    contentType_ = std::string("multipart/form-data; boundary=") + boundary;
    head_ = std::string("--") + boundary +
            "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fs::path(path).filename().string() +
            "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    tail_ = std::string("\r\n--") + boundary + "--\r\n";
    if (!inMemory) {
      fd_ = fd;
      return true;
    }
    whole_.reserve(head_.size() + fileBytes_ + tail_.size());
    whole_ = head_;
    whole_.resize(head_.size() + fileBytes_);
    uint64_t done = 0;
    while (done < fileBytes_) {
      const ssize_t n = ::pread(fd, whole_.data() + head_.size() + done, fileBytes_ - done, static_cast<off_t>(done));
      if (n <= 0) {
        error = "cannot read " + path + ": " + (n < 0 ? std::strerror(errno) : "it shrank");
        ::close(fd);
        return false;
      }
      done += static_cast<uint64_t>(n);
    }
    ::close(fd);
    whole_ += tail_;
    return true;
  }

  uint64_t fileBytes() const { return fileBytes_; }
  uint64_t size() const { return head_.size() + fileBytes_ + tail_.size(); }
  const std::string& contentType() const { return contentType_; }

  // Hands the bytes from offset on to the connection, at most kChunk at a time.
  bool provide(size_t offset, size_t length, httplib::DataSink& sink) const {
    if (fd_ < 0) return sink.write(whole_.data() + offset, std::min(length, kChunk));
    if (offset < head_.size()) return sink.write(head_.data() + offset, std::min(length, head_.size() - offset));
    uint64_t at = offset - head_.size();
    if (at < fileBytes_) {
      thread_local std::vector<char> buf(kChunk);
      const size_t want = static_cast<size_t>(std::min<uint64_t>({length, kChunk, fileBytes_ - at}));
      const ssize_t n = ::pread(fd_, buf.data(), want, static_cast<off_t>(at));
      if (n <= 0) return false;  // the file shrank or could not be read: the upload is cancelled
      return sink.write(buf.data(), static_cast<size_t>(n));
    }
    at -= fileBytes_;
    return sink.write(tail_.data() + at, std::min<size_t>(length, tail_.size() - at));
  }

 private:
  uint64_t fileBytes_ = 0;
  int fd_ = -1;
  std::string contentType_, head_, tail_, whole_;
};

// One scan through the API, as a client does it. Its times are from the start of the upload.
struct ScanResult {
  bool ok = false;         // uploaded, done, passed and deleted
  bool refused = false;    // 503: the queue was full
  std::string problem;     // why not ok
  double uploadSeconds = 0;
  double verdictSeconds = 0;
  Clock::time_point verdictAt{};
  std::string verdict;
  bool passed = false;
};

httplib::Client newClient(int port) {
  httplib::Client cli("127.0.0.1", port);
  cli.set_keep_alive(true);
  cli.set_connection_timeout(10, 0);
  cli.set_read_timeout(120, 0);
  cli.set_write_timeout(120, 0);
  return cli;
}

std::string httpProblem(const char* what, const httplib::Result& r) {
  if (!r) return std::string(what) + ": " + httplib::to_string(r.error());
  return std::string(what) + ": HTTP " + std::to_string(r->status) + " " + r->body.substr(0, 200);
}

// Uploads the body, polls the scan until it is done (at most limitSeconds), and deletes it.
ScanResult scanOnce(httplib::Client& cli, const UploadBody& body, double limitSeconds) {
  ScanResult s;
  const Clock::time_point t0 = Clock::now();
  httplib::Result up = cli.Post(
      "/api/scans", httplib::Headers{}, static_cast<size_t>(body.size()),
      [&body](size_t offset, size_t length, httplib::DataSink& sink) { return body.provide(offset, length, sink); },
      body.contentType());
  s.uploadSeconds = secondsSince(t0);
  if (up && up->status == 503) {
    s.refused = true;
    s.problem = "503";
    return s;
  }
  if (!up || up->status != 202) {
    s.problem = httpProblem("upload", up);
    return s;
  }
  const nlohmann::json accepted = nlohmann::json::parse(up->body, nullptr, false);
  if (!accepted.is_object() || !accepted.contains("status_url") || !accepted["status_url"].is_string()) {
    s.problem = "upload: no status_url in " + up->body.substr(0, 200);
    return s;
  }
  const std::string statusUrl = accepted["status_url"].get<std::string>();

  for (;;) {
    std::this_thread::sleep_for(kPollInterval);
    httplib::Result st = cli.Get(statusUrl);
    if (!st || st->status != 200) {
      s.problem = httpProblem("status", st);
      break;
    }
    const nlohmann::json state = nlohmann::json::parse(st->body, nullptr, false);
    if (!state.is_object() || !state.contains("state")) {
      s.problem = "status: not a state: " + st->body.substr(0, 200);
      break;
    }
    if (state["state"] == "done") {
      s.verdictAt = Clock::now();
      s.verdictSeconds = std::chrono::duration<double>(s.verdictAt - t0).count();
      s.passed = state.value("passed", false);
      s.verdict = state.contains("verdict") && state["verdict"].is_string() ? state["verdict"].get<std::string>() : "";
      if (!s.passed) s.problem = "did not pass: " + s.verdict;
      break;
    }
    if (secondsSince(t0) > limitSeconds) {
      s.problem = "no verdict after " + std::to_string(static_cast<int>(limitSeconds)) + " s";
      break;
    }
  }
  httplib::Result del = cli.Delete(statusUrl);
  if (!del || del->status != 204) {
    if (s.problem.empty()) s.problem = httpProblem("delete", del);
  }
  s.ok = s.problem.empty();
  return s;
}

// The value at fraction q of the sorted samples (nearest rank); there is at least one.
double percentile(const std::vector<double>& sorted, double q) {
  size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  if (rank < 1) rank = 1;
  return sorted[std::min(rank, sorted.size()) - 1];
}

void row(const char* label, const std::string& value) { std::printf("  %-30s %s\n", label, value.c_str()); }

__attribute__((format(printf, 1, 2))) std::string format(const char* fmt, ...) {
  char buf[160];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// The server's messages, indented, at most 20 lines; "none" when it wrote nothing.
void printServerLog(const ServerProcess& server) {
  const std::string log = server.messages();
  if (log.empty()) {
    row("server messages", "none");
    return;
  }
  row("server messages", "");
  std::istringstream in(log);
  std::string line;
  int n = 0;
  while (std::getline(in, line) && n < 20) {
    std::printf("    %s\n", line.c_str());
    ++n;
  }
  if (std::getline(in, line)) std::printf("    ...\n");
}

unsigned defaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

// Prepares the upload body of file (in memory, or read from disk as it is sent) and starts a server;
// false, with the reason on stderr, when either fails.
bool prepare(UploadBody& body, ServerProcess& server, const std::string& exe, const std::string& workDir,
             const std::string& file, bool inMemory) {
  std::string error;
  if (!body.open(file, inMemory, error)) {
    std::fprintf(stderr, "web_bench: %s\n", error.c_str());
    return false;
  }
  if (!server.start(exe, workDir)) {
    std::fprintf(stderr, "web_bench: %s\n", server.error().c_str());
    return false;
  }
  return true;
}

int load(const std::string& exe, const std::string& workDir, const std::string& file, int clients, int seconds) {
  UploadBody body;
  ServerProcess server;
  if (!prepare(body, server, exe, workDir, file, true)) return 1;

  std::mutex mutex;
  std::vector<double> times;
  std::vector<std::string> problems;  // the first few different ones, to show
  std::atomic<long> done{0}, refusals{0}, failures{0};
  const Clock::time_point t0 = Clock::now();
  const Clock::time_point deadline = t0 + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&] {
      httplib::Client cli = newClient(server.port());
      std::vector<double> mine;
      while (Clock::now() < deadline) {
        // A refused upload is tried again; its time runs from the first attempt.
        const Clock::time_point first = Clock::now();
        ScanResult s = scanOnce(cli, body, 600);
        while (s.refused && Clock::now() < deadline) {
          ++refusals;
          std::this_thread::sleep_for(kRefusalPause);
          s = scanOnce(cli, body, 600);
        }
        if (s.refused) {
          ++refusals;
          break;  // refused at the end: not a scan of this run
        }
        if (s.ok) {
          ++done;
          mine.push_back(std::chrono::duration<double>(s.verdictAt - first).count());
        } else {
          ++failures;
          std::lock_guard<std::mutex> lock(mutex);
          if (problems.size() < 5 && std::find(problems.begin(), problems.end(), s.problem) == problems.end())
            problems.push_back(s.problem);
        }
      }
      std::lock_guard<std::mutex> lock(mutex);
      times.insert(times.end(), mine.begin(), mine.end());
    });
  }
  for (std::thread& t : threads) t.join();
  const double elapsed = secondsSince(t0);
  const double peak = server.memoryMb("VmHWM");
  std::string stopped;
  const bool clean = server.stop(stopped);

  std::sort(times.begin(), times.end());
  std::printf("Load: %d clients for %d s, each uploading a %.1f MB FFI 1001 file, polling every %d ms\n", clients,
              seconds, mebibytes(body.fileBytes()), static_cast<int>(kPollInterval.count()));
  row("clients", std::to_string(clients));
  row("seconds", std::to_string(seconds) + format(" (the last verdict after %.1f s)", elapsed));
  row("workers", std::to_string(defaultWorkers()) + " (the server's default: the cores)");
  row("scans done", std::to_string(done.load()));
  row("scans per second", format("%.2f", static_cast<double>(done.load()) / elapsed));
  row("upload to verdict, median", times.empty() ? "-" : format("%.3f s", percentile(times, 0.5)));
  row("upload to verdict, 99th pct", times.empty() ? "-" : format("%.3f s", percentile(times, 0.99)));
  row("refusals (503)", std::to_string(refusals.load()));
  row("failures", std::to_string(failures.load()));
  for (const std::string& p : problems) std::printf("    %s\n", p.c_str());
  row("server peak memory (VmHWM)", format("%.1f MB", peak));
  row("server stop", stopped);
  printServerLog(server);
  return clean && failures.load() == 0 && done.load() > 0 ? 0 : 1;
}

int large(const std::string& exe, const std::string& workDir, const std::string& file) {
  UploadBody body;
  ServerProcess server;
  if (!prepare(body, server, exe, workDir, file, false)) return 1;
  const double atStart = server.memoryMb("VmHWM");
  ScanResult s;
  {
    // The client's kept-alive connection is closed before the stop, as the load's clients' are, so
    // that the stop is not held by a connection waiting out its idle time.
    httplib::Client cli = newClient(server.port());
    s = scanOnce(cli, body, 3600);
  }
  const double peak = server.memoryMb("VmHWM");
  std::string stopped;
  const bool clean = server.stop(stopped);

  std::printf("Large upload: one client, a %.1f MB FFI 1001 file streamed from disk\n", mebibytes(body.fileBytes()));
  row("size", format("%.1f MB", mebibytes(body.fileBytes())) + " (" + std::to_string(body.fileBytes()) + " bytes)");
  row("upload", s.refused || s.uploadSeconds <= 0 ? "-" : format("%.3f s", s.uploadSeconds));
  row("upload + scan", s.verdictSeconds > 0 ? format("%.3f s", s.verdictSeconds) : "-");
  row("verdict", s.verdictSeconds > 0 ? s.verdict + (s.passed ? " (passed)" : " (DID NOT PASS)") : "-");
  if (!s.ok) row("problem", s.problem);
  row("server memory after start", format("%.1f MB (VmHWM)", atStart));
  row("server peak memory (VmHWM)", format("%.1f MB", peak));
  row("server stop", stopped);
  printServerLog(server);
  return clean && s.ok ? 0 : 1;
}

int usage() {
  std::fputs(
      "usage: web_bench load SERVER WORKDIR FILE [CLIENTS [SECONDS]]\n"
      "       web_bench large SERVER WORKDIR FILE\n",
      stderr);
  return 2;
}

bool positive(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < 1 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A server that goes away mid-request must end the request, not the benchmark.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc < 5) return usage();
  const std::string mode = argv[1];
  if (mode == "load" && argc <= 7) {
    int clients = 16, seconds = 30;
    if ((argc > 5 && !positive(argv[5], clients)) || (argc > 6 && !positive(argv[6], seconds))) return usage();
    return load(argv[2], argv[3], argv[4], clients, seconds);
  }
  if (mode == "large" && argc == 5) return large(argv[2], argv[3], argv[4]);
  return usage();
}
