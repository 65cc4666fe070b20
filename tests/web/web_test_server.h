// A real tarvik-web server for tests, on a free loopback port in this process (so that a test can
// hold its workers busy), with a client and the forms the tests send.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "support/test_files.h"
#include "web/scan_service.h"
#include "web/web_server.h"

namespace tarvik::test {

// The bundled FFI 1001 example (kExampleName, exampleText()) passes with three warnings.

// One part of a multipart form; fileName set (even empty) makes it a file part.
struct FormPart {
  std::string field;
  std::string content;
  bool isFile = false;
  std::string fileName;
};

inline FormPart filePart(std::string fileName, std::string content) {
  return {"file", std::move(content), true, std::move(fileName)};
}
inline FormPart fieldPart(std::string field, std::string value) { return {std::move(field), std::move(value), false, ""}; }

inline const char* const kBoundary = "tarvik-test-boundary-7d1f";

// The body of a multipart/form-data request, byte for byte as written here (file names unescaped).
inline std::string formBody(const std::vector<FormPart>& parts) {
  std::string body;
  for (const FormPart& p : parts) {
    body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + p.field + "\"";
    if (p.isFile) body += "; filename=\"" + p.fileName + "\"\r\nContent-Type: application/octet-stream";
    body += "\r\n\r\n" + p.content + "\r\n";
  }
  body += std::string("--") + kBoundary + "--\r\n";
  return body;
}

inline nlohmann::json jsonOf(const httplib::Result& r) {
  if (!r) return nlohmann::json();
  return nlohmann::json::parse(r->body, nullptr, false);
}

// Holds the workers that take a scan until released, so that a test can fill the queue.
class WorkerGate {
 public:
  void hold(const std::string&) {
    std::unique_lock<std::mutex> lock(m_);
    ++taken_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return open_; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  // Waits until n scans have been taken by a worker.
  bool waitTaken(int n) {
    std::unique_lock<std::mutex> lock(m_);
    return cv_.wait_for(lock, std::chrono::seconds(30), [&] { return taken_ >= n; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
  int taken_ = 0;
};

struct TestServerOptions {
  int workers = 2;
  int maxQueue = 64;
  uint64_t maxUploadBytes = uint64_t{64} * 1024 * 1024;
  std::chrono::milliseconds keep{std::chrono::minutes(60)};
  WorkerGate* gate = nullptr;
};

class TestServer {
 public:
  explicit TestServer(TestServerOptions o = {}) {
    dataDir_ = root_.path() + "/data";
    std::filesystem::create_directory(dataDir_);
    web::ServiceSettings s;
    s.dataDir = dataDir_;
    s.workers = o.workers;
    s.maxQueue = o.maxQueue;
    s.keep = o.keep;
    scans_ = std::make_unique<web::ScanService>(s);
    gate_ = o.gate;
    if (o.gate) scans_->onScanStart = [g = o.gate](const std::string& id) { g->hold(id); };
    web::ServerSettings ss;
    ss.host = "127.0.0.1";
    ss.port = 0;
    ss.maxUploadBytes = o.maxUploadBytes;
    ss.maxQueue = o.maxQueue;
    server_ = std::make_unique<web::WebServer>(ss, *scans_);
    std::string error;
    if (!server_->bind(error)) throw std::runtime_error("bind: " + error);
    scans_->start();
    thread_ = std::thread([this] { server_->run(); });
    for (int i = 0; i < 500 && !server_->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TestServer() {
    if (gate_) gate_->release();  // a worker held at the gate would keep the stop waiting
    scans_->requestStop();
    server_->stop();
    thread_.join();
    scans_->stop();
  }

  int port() const { return server_->port(); }
  const std::string& dataDir() const { return dataDir_; }
  // The folder that holds the data folder and nothing else.
  const std::string& root() const { return root_.path(); }
  web::ScanService& scans() { return *scans_; }

  std::unique_ptr<httplib::Client> client() const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port());
    c->set_read_timeout(60, 0);
    c->set_write_timeout(60, 0);
    return c;
  }

  httplib::Result post(const std::vector<FormPart>& parts) const {
    return client()->Post("/api/scans", formBody(parts), std::string("multipart/form-data; boundary=") + kBoundary);
  }
  httplib::Result get(const std::string& path) const { return client()->Get(path); }

  // Posts a file and returns its scan's ID, or "" (with a test failure) when it was not accepted.
  std::string submit(const std::string& name, const std::string& content, std::vector<FormPart> fields = {}) const {
    fields.insert(fields.begin(), filePart(name, content));
    const httplib::Result r = post(fields);
    if (!r || r->status != 202) {
      ADD_FAILURE() << "upload of " << name << " answered " << (r ? std::to_string(r->status) + " " + r->body : "nothing");
      return "";
    }
    return jsonOf(r).value("id", "");
  }

  // Polls the scan until it is done; its last state object.
  nlohmann::json waitDone(const std::string& id) const {
    auto c = client();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    nlohmann::json j;
    while (std::chrono::steady_clock::now() < deadline) {
      const httplib::Result r = c->Get("/api/scans/" + id);
      if (!r || r->status != 200) {
        ADD_FAILURE() << "status of " << id << " answered " << (r ? std::to_string(r->status) : "nothing");
        return j;
      }
      j = jsonOf(r);
      if (j.value("state", "") == "done") return j;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "scan " << id << " did not finish";
    return j;
  }

  // Polls until the scan is in the given state.
  bool waitState(const std::string& id, const std::string& state) const {
    auto c = client();
    for (int i = 0; i < 3000; ++i) {
      const httplib::Result r = c->Get("/api/scans/" + id);
      if (r && r->status == 200 && jsonOf(r).value("state", "") == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  TempDir root_;
  std::string dataDir_;
  WorkerGate* gate_ = nullptr;
  std::unique_ptr<web::ScanService> scans_;
  std::unique_ptr<web::WebServer> server_;
  std::thread thread_;
};

// The names of the entries of a folder, sorted ("" when it cannot be read).
inline std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarvik::test
