#include "web/web_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "web/assets.h"
#include "web/scan_id.h"
#include "web/scan_service.h"
#include "web/upload_form.h"
#include "web/upload_name.h"

namespace tarvik::web {

namespace {

using httplib::Request;
using httplib::Response;

// The listen backlog: the library's own is 5, too few for a burst of clients.
constexpr int kListenBacklog = 1024;
// Seconds a client waits before trying an upload again after a 503.
constexpr const char* kRetryAfterSeconds = "10";

const char* const kIdPattern = "([0-9a-f]{32})";

void jsonAnswer(Response& res, int status, const nlohmann::ordered_json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), "application/json");
}

void jsonError(Response& res, int status, const std::string& text) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["error"] = text;
  jsonAnswer(res, status, body);
}

// A 503: the client may try again after a while.
void tryLater(Response& res, const std::string& text) {
  res.set_header("Retry-After", kRetryAfterSeconds);
  jsonError(res, 503, text);
}

// Streams a file of the server's as the answer, without reading it into memory. False when it
// cannot be opened (it was removed meanwhile).
bool sendFile(Response& res, const std::string& path, const char* contentType) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  res.status = 200;
  res.set_content_provider(
      static_cast<size_t>(st.st_size), contentType,
      [fd](size_t offset, size_t length, httplib::DataSink& sink) {
        char buf[64 * 1024];
        const size_t want = length < sizeof buf ? length : sizeof buf;
        const ssize_t n = ::pread(fd, buf, want, static_cast<off_t>(offset));
        if (n <= 0) return false;  // the file shrank or could not be read: the answer ends short
        return sink.write(buf, static_cast<size_t>(n));
      },
      [fd](bool) { ::close(fd); });
  return true;
}

std::string reasonOf(int status) {
  switch (status) {
    case 400:
      return "the request could not be read";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 408:
      return "the request came too slowly";
    case 413:
      return "the request is too large";
    case 414:
      return "the address is too long";
    case 503:
      return "the server is busy; try again later";
    default:
      return status >= 500 ? "the server could not answer" : "the request was refused";
  }
}

}  // namespace

int connectionThreadsFor(int maxQueue) {
  int64_t n = 2 * static_cast<int64_t>(maxQueue) + 16;
  if (n < 64) n = 64;
  if (n > 1024) n = 1024;
  return static_cast<int>(n);
}

WebServer::WebServer(ServerSettings settings, ScanService& scans)
    : settings_(std::move(settings)), scans_(scans), http_(std::make_unique<httplib::Server>()) {
  httplib::Server& http = *http_;
  const int threads = connectionThreadsFor(settings_.maxQueue);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  // A read or a write that makes no progress for 15 s ends its connection, and so does a kept-alive
  // connection idle for 5 s; an upload that comes too slowly overall is ended by the upload form.
  http.set_read_timeout(15, 0);
  http.set_write_timeout(15, 0);
  http.set_keep_alive_timeout(5);
  http.set_keep_alive_max_count(1000);
  http.set_tcp_nodelay(true);
  // The body may hold the file and a few small fields around it.
  http.set_payload_max_length(static_cast<size_t>(settings_.maxUploadBytes + 1024 * 1024));
  http.set_socket_options([this](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenFd_ = sock;  // the last socket made is the one that listens
  });
  http.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"},
                            {"Cache-Control", "no-store"}});
  routes();
}

WebServer::~WebServer() = default;

bool WebServer::bind(std::string& error) {
  errno = 0;
  if (settings_.port == 0) {
    const int port = http_->bind_to_any_port(settings_.host);
    if (port <= 0) {
      error = errno ? std::strerror(errno) : "the address cannot be listened on";
      return false;
    }
    port_ = port;
  } else {
    if (!http_->bind_to_port(settings_.host, settings_.port)) {
      error = errno ? std::strerror(errno) : "the address cannot be listened on";
      return false;
    }
    port_ = settings_.port;
  }
  // Raises the backlog of the socket that now listens (calling listen again on Linux sets it).
  if (listenFd_ >= 0) ::listen(listenFd_, kListenBacklog);
  return true;
}

bool WebServer::run() { return http_->listen_after_bind(); }

void WebServer::stop() { http_->stop(); }

bool WebServer::running() const { return http_->is_running(); }

void WebServer::routes() {
  httplib::Server& http = *http_;

  http.Get("/", [](const Request&, Response& res) {
    const Asset* page = findAsset("index.html");
    if (!page) {
      jsonError(res, 404, "the page is missing from this build");
      return;
    }
    res.set_header("Content-Security-Policy", kPagePolicy);
    res.set_header("X-Frame-Options", "DENY");
    res.set_content(std::string(page->bytes()), assetContentType(page->name));
  });

  http.Get("/assets/([A-Za-z0-9._-]+)", [](const Request& req, Response& res) {
    const Asset* asset = findAsset(req.matches[1].str());
    if (!asset) {
      jsonError(res, 404, "not found");
      return;
    }
    res.set_content(std::string(asset->bytes()), assetContentType(asset->name));
  });

  http.Get("/healthz", [](const Request&, Response& res) { res.set_content("ok\n", "text/plain; charset=utf-8"); });

  // Asked before the body is sent, by clients that ask: a full queue is refused at once.
  http.set_expect_100_continue_handler([this](const Request& req, Response& res) {
    if (req.method == "POST" && req.path == "/api/scans" && scans_.busy()) {
      tryLater(res, kQueueFullMessage);
      return 503;
    }
    return 100;
  });

  http.Post("/api/scans", [this](const Request& req, Response& res, const httplib::ContentReader& reader) {
    std::string why;
    bool busy = false;
    std::unique_ptr<ScanService::Upload> upload = scans_.beginUpload(why, busy);
    if (!upload) {
      // The body is read and dropped, so that the client is sure to get the answer.
      if (req.is_multipart_form_data())
        reader([](const httplib::MultipartFormData&) { return true; }, [](const char*, size_t) { return true; });
      else
        reader([](const char*, size_t) { return true; });
      if (busy)
        tryLater(res, why);
      else
        jsonError(res, 500, why);
      return;
    }
    UploadForm form(upload->folder(), settings_.maxUploadBytes, [this] { return scans_.stopping(); });
    bool read;
    if (req.is_multipart_form_data()) {
      read = reader([&](const httplib::MultipartFormData& part) { return form.beginPart(part.name, part.filename); },
                    [&](const char* data, size_t size) { return form.partData(data, size); });
    } else {
      read = reader([](const char*, size_t) { return true; });
    }
    const bool tooLarge = res.status == 413;  // the library refused the body by its length
    const bool accepted = form.finish();
    if (tooLarge) {
      jsonError(res, 413,
                "the file is larger than the limit of " + std::to_string(settings_.maxUploadBytes / (1024 * 1024)) +
                    " MiB");
      return;
    }
    if (!accepted) {
      if (form.httpStatus() == 503)
        tryLater(res, form.message());
      else
        jsonError(res, form.httpStatus(), form.message());
      return;
    }
    if (!read) {
      jsonError(res, 400, "the upload could not be read: the request was cut short or is not a well-formed form");
      return;
    }
    const std::string id = upload->id();
    if (!scans_.submit(std::move(upload), form.name(), form.choices())) {
      tryLater(res, "the server is stopping");
      return;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = id;
    body["status_url"] = "/api/scans/" + id;
    body["report_url"] = "/scans/" + id + "/report";
    res.set_header("Location", "/api/scans/" + id);
    jsonAnswer(res, 202, body);
  });

  http.Get(std::string("/api/scans/") + kIdPattern, [this](const Request& req, Response& res) {
    const std::string id = req.matches[1].str();
    const std::optional<ScanView> v = scans_.view(id);
    if (!v) {
      jsonError(res, 404, "no such scan");
      return;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id"] = id;
    body["state"] = scanStateName(v->state);
    if (v->state == ScanState::Running) body["percent"] = v->percent;
    if (v->state == ScanState::Done)
      for (const auto& item : v->result->items()) body[item.key()] = item.value();
    jsonAnswer(res, 200, body);
  });

  http.Delete(std::string("/api/scans/") + kIdPattern, [this](const Request& req, Response& res) {
    if (!scans_.remove(req.matches[1].str())) {
      jsonError(res, 404, "no such scan");
      return;
    }
    res.status = 204;
  });

  // The files of a finished scan. Asked before the scan is done: 409; a scan that has no such file:
  // 404.
  auto finished = [this](const Request& req, Response& res) -> std::optional<ScanView> {
    std::optional<ScanView> v = scans_.view(req.matches[1].str());
    if (!v) {
      jsonError(res, 404, "no such scan");
      return std::nullopt;
    }
    if (v->state != ScanState::Done) {
      jsonError(res, 409, "the scan is not finished yet");
      return std::nullopt;
    }
    return v;
  };

  http.Get(std::string("/scans/") + kIdPattern + "/report", [finished](const Request& req, Response& res) {
    const std::optional<ScanView> v = finished(req, res);
    if (!v) return;
    // Reports hold the scanned file's bytes as they are, and real files carry Latin-1 bytes.
    if (v->reportPath.empty() || !sendFile(res, v->reportPath, "text/html; charset=ISO-8859-1")) {
      jsonError(res, 404, "no report was written for this scan");
      return;
    }
    res.set_header("Content-Security-Policy", kReportPolicy);
    res.set_header("X-Frame-Options", "SAMEORIGIN");
  });

  http.Get(std::string("/scans/") + kIdPattern + "/report.json", [finished](const Request& req, Response& res) {
    const std::optional<ScanView> v = finished(req, res);
    if (!v) return;
    res.set_header("Content-Disposition", attachmentDisposition(v->name + "__diagnostic.json"));
    jsonAnswer(res, 200, *v->result);
  });

  http.Get(std::string("/scans/") + kIdPattern + "/repaired", [finished](const Request& req, Response& res) {
    const std::optional<ScanView> v = finished(req, res);
    if (!v) return;
    if (v->repairedPath.empty() || !sendFile(res, v->repairedPath, "application/octet-stream")) {
      jsonError(res, 404, "the line ends of this file needed no repair");
      return;
    }
    res.set_header("Content-Disposition", attachmentDisposition(v->name));
  });

  // Every answer without a body of its own says what went wrong, as JSON.
  http.set_error_handler([](const Request&, Response& res) {
    if (res.body.empty()) jsonError(res, res.status, reasonOf(res.status));
  });

  // Answers that set no policy of their own get the strictest one.
  http.set_post_routing_handler([](const Request&, Response& res) {
    if (!res.has_header("Content-Security-Policy")) res.set_header("Content-Security-Policy", kDataPolicy);
  });
}

}  // namespace tarvik::web
