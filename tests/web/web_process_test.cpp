// tarvik-web as a real process: the line it prints when it listens, its command line, an address
// it cannot listen on, and a clean stop by SIGTERM or SIGINT while scans run.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "tarvik_version.h"
#include "web_test_server.h"

namespace tarvik::test {
namespace {

// A tarvik-web process with its stdout and stderr read through pipes.
class WebProcess {
 public:
  explicit WebProcess(std::vector<std::string> args, const std::string& tmpdir = "") {
    args.insert(args.begin(), TARVIK_WEB_BINARY);
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      if (!tmpdir.empty()) ::setenv("TMPDIR", tmpdir.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~WebProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
    ::close(err_);
  }

  // The first line on stdout, without its line feed ("" when none came within 10 s).
  std::string firstLine() {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c;
      if (::read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  // The port of a line "listening on http://ADDR:PORT/", or 0.
  static int portOf(const std::string& line) {
    static const std::regex kLine(R"(listening on http://127\.0\.0\.1:([0-9]+)/)");
    std::smatch m;
    return std::regex_match(line, m, kLine) ? std::stoi(m[1].str()) : 0;
  }
  // Sends the signal and waits for the exit (up to 30 s): the exit status, or -1.
  int stop(int sig) {
    ::kill(pid_, sig);
    return wait();
  }
  int wait() {
    for (int i = 0; i < 3000; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  std::string restOfStderr() {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(err_, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool exited_ = false;
};

nlohmann::json postTo(int port, const std::string& name, const std::string& content) {
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(60, 0);
  c.set_write_timeout(60, 0);
  const httplib::Result r = c.Post("/api/scans", formBody({filePart(name, content)}),
                                   std::string("multipart/form-data; boundary=") + kBoundary);
  return r && r->status == 202 ? jsonOf(r) : nlohmann::json();
}

TEST(WebProcess, SigtermDuringScansLeavesTheDataFolderEmpty) {
  TempDir dir;
  const std::string data = dir.file("data");
  // A large passing file, so that scans are still running and waiting when the signal comes.
  const std::string big = dir.file(kExampleName);
  ASSERT_EQ(runProgram({TARVIK_GEN_BINARY, "--ffi", "1001", "--vars", "30", "--mb", "60", "--seed", "7", big}).exitCode, 0);
  const std::string content = readFile(big);

  WebProcess server({"--listen", "127.0.0.1:0", "--data-dir", data, "--workers", "1"});
  const std::string line = server.firstLine();
  const int port = WebProcess::portOf(line);
  ASSERT_GT(port, 0) << line;
  std::vector<std::string> ids(3);
  std::vector<std::thread> clients;
  for (size_t i = 0; i < ids.size(); ++i)
    clients.emplace_back([&, i] { ids[i] = postTo(port, kExampleName, content).value("id", ""); });
  for (std::thread& t : clients) t.join();
  // The signal comes while a scan runs (the uploads end close together and one worker scans them
  // one after the other, so the last of them is still waiting or running now).
  httplib::Client c("127.0.0.1", port);
  bool sawRunning = false;
  for (int i = 0; i < 2000 && !sawRunning; ++i) {
    for (const std::string& id : ids) {
      const httplib::Result r = c.Get("/api/scans/" + id);
      sawRunning = sawRunning || (r && jsonOf(r).value("state", "") == "running");
    }
    if (!sawRunning) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(sawRunning);
  EXPECT_EQ(entriesOf(data).size(), 3u);
  EXPECT_EQ(server.stop(SIGTERM), 0);
  EXPECT_EQ(entriesOf(data), std::vector<std::string>{});
  EXPECT_TRUE(fileExists(data));  // a data folder that was given stays, empty
}

TEST(WebProcess, DefaultDataFolderIsPrivateAndRemovedAtExit) {
  TempDir tmp;
  WebProcess server({"--listen", "127.0.0.1:0"}, tmp.path());
  const int port = WebProcess::portOf(server.firstLine());
  ASSERT_GT(port, 0);
  const std::vector<std::string> made = entriesOf(tmp.path());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("tarvik-web-", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(tmp.file(made[0]).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string id = postTo(port, kExampleName, exampleText()).value("id", "");
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(fileExists(tmp.file(made[0]) + "/" + id));
  EXPECT_EQ(server.stop(SIGINT), 0);
  EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{});
}

TEST(WebProcess, VersionHelpAndUsageErrors) {
  RunResult r = runProgram({TARVIK_WEB_BINARY, "--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "tarvik-web " TARVIK_VERSION "\n");
  r = runProgram({TARVIK_WEB_BINARY, "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("usage: tarvik-web [options]\n", 0), 0u);
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  const std::vector<Case> cases = {
      {{"--listen", "localhost"},
       "tarvik-web: --listen takes ADDR:PORT, for example 127.0.0.1:8080 or [::1]:8080: 'localhost'"},
      {{"--workers", "1000"}, "tarvik-web: --workers takes a whole number from 1 to 256"},
      {{"--frobnicate"}, "tarvik-web: unknown option '--frobnicate'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    std::vector<std::string> argv = {TARVIK_WEB_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    r = runProgram(argv);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
    EXPECT_NE(r.err.find("usage: tarvik-web [options]"), std::string::npos);
  }
}

TEST(WebProcess, AnAddressInUseIsOneLineAndExitStatus1) {
  // A port taken by a socket of this test.
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(sock, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string port = std::to_string(ntohs(addr.sin_port));
  TempDir tmp;
  const std::string env = "TMPDIR=" + tmp.path();
  const RunResult r = runProgram({"env", env, TARVIK_WEB_BINARY, "--listen", "127.0.0.1:" + port});
  ::close(sock);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarvik-web: cannot listen on 127.0.0.1:" + port + ": Address already in use\n");
  EXPECT_EQ(entriesOf(tmp.path()), std::vector<std::string>{});  // its private folder is gone too
}

}  // namespace
}  // namespace tarvik::test
