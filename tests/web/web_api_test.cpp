// The web scanner's API through a real server on a loopback port: uploads that pass, fail and are
// repaired, with their JSON and files; every refused form; the limits of size and queue; deletion;
// IDs that name no scan.
#include <gtest/gtest.h>

#include <thread>

#include "web/web_server.h"
#include "web_test_server.h"

namespace tarvik::test {
namespace {

// Each search resumes just after the text put in, so the replacement is never rescanned:
// "\r\n\r\n" with "\r\n" to "\r" finds 0, becomes "\r\r\n", finds 1, becomes "\r\r", and stops at
// 2.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(WebApi, PassingUploadIsScannedAndAnsweredWithTheScansJson) {
  TestServer server;
  const httplib::Result posted = server.post({filePart(kExampleName, exampleText())});
  ASSERT_TRUE(posted);
  // 202 means the upload is taken and the scan runs later; the body and the Location header give
  // where to follow it.
  EXPECT_EQ(posted->status, 202);
  EXPECT_EQ(posted->get_header_value("Content-Type"), "application/json");
  const nlohmann::json answer = jsonOf(posted);
  const std::string id = answer.value("id", "");
  // The ID has to be 32 characters before the URLs below are built from it.
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(answer["status_url"], "/api/scans/" + id);
  EXPECT_EQ(answer["report_url"], "/scans/" + id + "/report");
  EXPECT_EQ(posted->get_header_value("Location"), "/api/scans/" + id);

  // The state JSON returned by waitDone is kept for the field checks and for the comparison with
  // report.json further down.
  const nlohmann::json done = server.waitDone(id);
  std::vector<std::string> keys;
  const httplib::Result state = server.get("/api/scans/" + id);
  ASSERT_TRUE(state);
  // ordered_json is needed here because nlohmann::json keeps object keys sorted and would hide the
  // order in which the server wrote them.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(state->body);
  for (const auto& item : ordered.items()) keys.push_back(item.key());
  // The keys of a --json object follow the ID and the state, in the same order.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "state", "file", "report", "status", "passed", "verdict", "repaired",
                                            "icartt", "errors", "warnings", "findings", "error"}));
  EXPECT_EQ(done["file"], kExampleName);
  EXPECT_EQ(done["report"], "/scans/" + id + "/report");
  // Status 0 goes with a passing scan; the failing upload in the next test gives 10.
  EXPECT_EQ(done["status"], 0);
  EXPECT_EQ(done["passed"], true);
  EXPECT_EQ(done["verdict"], "Good Job - no major errors encountered during SCAN.");
  EXPECT_EQ(done["repaired"], false);
  EXPECT_EQ(done["icartt"], "1.1");
  EXPECT_EQ(done["errors"], 0);
  EXPECT_EQ(done["warnings"], 3);
  ASSERT_EQ(done["findings"].size(), 3u);
  EXPECT_EQ(done["findings"][0]["severity"], "warning");
  EXPECT_EQ(done["findings"][0]["line"], 45);
  EXPECT_EQ(done["findings"][0]["phase"], "data");
  EXPECT_TRUE(done["error"].is_null());

  const httplib::Result report = server.get("/scans/" + id + "/report");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);
  EXPECT_EQ(report->get_header_value("Content-Type"), "text/html; charset=ISO-8859-1");
  EXPECT_NE(report->body.find("Good Job - no major errors encountered during SCAN."), std::string::npos);
  // The served report must be byte-identical to the diagnostic file kept in the scan's folder
  // under the data directory.
  EXPECT_EQ(report->body, readFile(server.dataDir() + "/" + id + "/" + kExampleName + "__diagnostic.htm"));

  const httplib::Result json = server.get("/scans/" + id + "/report.json");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 200);
  EXPECT_EQ(json->get_header_value("Content-Type"), "application/json");
  // The header carries both a quoted filename and a percent-encoded filename* (RFC 6266 form);
  // WebParts.DownloadNamesAreQuotedSafely checks the quoting rules.
  EXPECT_EQ(json->get_header_value("Content-Disposition"),
            std::string("attachment; filename=\"") + kExampleName + "__diagnostic.json\"; filename*=UTF-8''" +
                kExampleName + "__diagnostic.json");
  // report.json equals the state JSON without id and state; nlohmann::json compares objects by
  // content, not key order.
  nlohmann::json withoutState = done;
  withoutState.erase("id");
  withoutState.erase("state");
  EXPECT_EQ(jsonOf(json), withoutState);

  const httplib::Result repaired = server.get("/scans/" + id + "/repaired");
  ASSERT_TRUE(repaired);
  // An untouched upload has no repaired file, and asking for one is a 404 with a reason rather
  // than an empty download.
  EXPECT_EQ(repaired->status, 404);
  EXPECT_EQ(jsonOf(repaired)["error"], "the line ends of this file needed no repair");
}

TEST(WebApi, FailingUploadGivesItsStatusFindingsAndReport) {
  TestServer server;
  std::string text = exampleText();
  text.replace(0, 8, "36, 1001");  // one header line too few
  const nlohmann::json done = server.waitDone(server.submit(kExampleName, text));
  // The scan still finishes; the failure shows only in status, passed, errors and the verdict.
  EXPECT_EQ(done["status"], 10);
  EXPECT_EQ(done["passed"], false);
  EXPECT_GE(done["errors"].get<int>(), 1);
  // rfind at position 0 tests that the verdict starts with this sentence; more text may follow it.
  EXPECT_EQ(done["verdict"].get<std::string>().rfind("Scanning failed due to the error(s) displayed here in RED.", 0), 0u);
  const httplib::Result report = server.get(done["report"].get<std::string>());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);
}

TEST(WebApi, TheFormsChoicesReachTheScan) {
  TestServer server;
  const std::string v2 = readFile(std::string(TARVIK_SOURCE_DIR) + "/examples/TARVIK-EXAMPLE-V2_DC8_20190521_R0.ict");
  // The V2.0 example fails line 1 by the V1.1 rules and passes by the V2.0 rules.
  const nlohmann::json byV11 = server.waitDone(server.submit("TARVIK-EXAMPLE-V2_DC8_20190521_R0.ict", v2));
  // Without an icartt field the scan uses version 1.1, the same default that
  // WebParts.UploadFormWritesTheFileAndReadsTheFields shows on the form.
  EXPECT_EQ(byV11["icartt"], "1.1");
  EXPECT_EQ(byV11["passed"], false);
  const nlohmann::json byV20 = server.waitDone(
      server.submit("TARVIK-EXAMPLE-V2_DC8_20190521_R0.ict", v2, {fieldPart("icartt", "2.0")}));
  EXPECT_EQ(byV20["icartt"], "2.0");
  EXPECT_EQ(byV20["passed"], true);

  // interval=constant and extra=1 are sent as fields after the file; the report's interval line
  // shows that the choice reached the scan.
  const nlohmann::json constant = server.waitDone(server.submit(
      kExampleName, exampleText(), {fieldPart("interval", "constant"), fieldPart("extra", "1")}));
  const httplib::Result report = server.get(constant["report"].get<std::string>());
  ASSERT_TRUE(report);
  EXPECT_NE(report->body.find("Time-interval Type Selected: <font color='#0000FF'>Constant Equal (1 or less); "
                              "{Or, irregular (Satellite/Trajectory/Ground)}</font>"),
            std::string::npos);
}

TEST(WebApi, RepairedUploadOffersTheRepairedFile) {
  TestServer server;
  // Turning every CR LF into a bare CR gives the server a file whose line ends need repair while
  // its content still passes.
  const std::string crOnly = replaceAll(exampleText(), "\r\n", "\r");
  const std::string id = server.submit(kExampleName, crOnly);
  const nlohmann::json done = server.waitDone(id);
  EXPECT_EQ(done["repaired"], true);
  EXPECT_EQ(done["passed"], true);
  const httplib::Result repaired = server.get("/scans/" + id + "/repaired");
  ASSERT_TRUE(repaired);
  EXPECT_EQ(repaired->status, 200);
  EXPECT_EQ(repaired->get_header_value("Content-Type"), "application/octet-stream");
  EXPECT_EQ(repaired->get_header_value("Content-Disposition"),
            std::string("attachment; filename=\"") + kExampleName + "\"; filename*=UTF-8''" + kExampleName);
  // The lines of the example, each ended by CR LF again (the repair ends the file with one more).
  const std::string example = exampleText();
  // The repaired file is the original example again, followed by exactly one extra CR LF, the
  // extra line end noted above.
  EXPECT_EQ(repaired->body.substr(0, example.size()), example);
  EXPECT_EQ(repaired->body.substr(example.size()), "\r\n");
}

// Every case is sent to the same server, and the data directory is checked as empty after each
// one, so no refused form leaves a folder behind.
TEST(WebApi, RefusedFormsAnswer400WithTheReasonAndKeepNothing) {
  TestServer server;
  const std::string ok = exampleText();
  // Each case names the form sent, its parts in order, and the exact error text expected in the
  // 400 answer.
  struct Case {
    const char* what;
    std::vector<FormPart> parts;
    std::string error;
  };
  // The "empty version" case puts the field before the file, so a bad field is refused whatever
  // its place in the form; the 256-byte name is 252 'A' plus ".ict".
  const std::vector<Case> cases = {
      {"no file part", {fieldPart("interval", "constant")},
       "no file was sent: the form needs the field 'file' with the file to scan"},
      {"two files", {filePart(kExampleName, ok), filePart(kExampleName, ok)},
       "send one file per scan (the form holds more than one field 'file')"},
      {"a file without a name", {filePart("", ok)}, "the file has no name"},
      {"a name ending in a slash", {filePart("data/", ok)}, "the file has no name"},
      {"the name ..", {filePart("..", ok)}, "the file name '..' is not a file name"},
      {"the name . after a folder", {filePart("a\\.", ok)}, "the file name '.' is not a file name"},
      {"a name of 256 bytes", {filePart(std::string(252, 'A') + ".ict", ok)}, "the file name is longer than 255 bytes"},
      {"a name holding a NUL", {filePart(std::string("A\0B.ict", 7), ok)}, "the file name holds a control character"},
      {"a name holding a tab", {filePart("A\tB.ict", ok)}, "the file name holds a control character"},
      {"a name holding DEL", {filePart("A\x7f.ict", ok)}, "the file name holds a control character"},
      {"an unknown interval", {filePart(kExampleName, ok), fieldPart("interval", "mid")},
       "unknown value 'mid' of the field 'interval': start-stop-mid or constant"},
      {"an unknown extra", {filePart(kExampleName, ok), fieldPart("extra", "on")},
       "unknown value 'on' of the field 'extra': 1 or 0"},
      {"an unknown version", {filePart(kExampleName, ok), fieldPart("icartt", "1.0")},
       "unknown value '1.0' of the field 'icartt': 1.1 or 2.0"},
      {"an empty version", {fieldPart("icartt", ""), filePart(kExampleName, ok)},
       "unknown value '' of the field 'icartt': 1.1 or 2.0"},
  };
  // SCOPED_TRACE labels any failure with the case's description, since all cases share one loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const httplib::Result r = server.post(c.parts);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(jsonOf(r), (nlohmann::json{{"error", c.error}}));
    EXPECT_EQ(entriesOf(server.dataDir()), std::vector<std::string>{});
  }
  // A body that is not a form at all.
  const httplib::Result r = server.client()->Post("/api/scans", "{\"file\": 1}", "application/json");
  // A JSON body holds no multipart file part, so it gets the same answer as a form without a file.
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_EQ(jsonOf(r)["error"], "no file was sent: the form needs the field 'file' with the file to scan");
  EXPECT_EQ(entriesOf(server.dataDir()), std::vector<std::string>{});
}

TEST(WebApi, UploadOverTheLimitIs413AndKeepsNothing) {
  TestServerOptions o;
  // The limit is 1 MiB, so the 1.5 MiB upload below (3 × 512 KiB) is over it and a body of exactly
  // 1024 × 1024 bytes is not.
  o.maxUploadBytes = 1024 * 1024;
  TestServer server(o);
  const httplib::Result over = server.post({filePart(kExampleName, std::string(3 * 512 * 1024, 'x'))});
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 413);
  EXPECT_EQ(jsonOf(over)["error"], "the file is larger than the limit of 1 MiB");
  // The refused upload's partial file must be gone as well; the directory stays empty.
  EXPECT_EQ(entriesOf(server.dataDir()), std::vector<std::string>{});
  // A file of exactly the limit is taken (and fails as no ICARTT file, which is the scan's business).
  const nlohmann::json done = server.waitDone(server.submit(kExampleName, std::string(1024 * 1024, 'x')));
  // The state done only shows the upload was taken and scanned; whether the scan passed is not
  // checked.
  EXPECT_EQ(done["state"], "done");
}

TEST(WebApi, FullQueueIs503WithRetryAfterUntilAPlaceIsFree) {
  WorkerGate gate;
  TestServerOptions o;
  // One worker and one queue place make two submissions fill the server, so the third must be
  // refused.
  o.workers = 1;
  o.maxQueue = 1;
  o.gate = &gate;
  TestServer server(o);
  const std::string running = server.submit(kExampleName, exampleText());
  // Once the gate reports it taken, the first scan holds the only worker, and the second
  // submission can only wait in the queue.
  ASSERT_TRUE(gate.waitTaken(1));
  EXPECT_TRUE(server.waitState(running, "running"));
  const std::string queued = server.submit(kExampleName, exampleText());
  EXPECT_TRUE(server.waitState(queued, "queued"));

  const httplib::Result refused = server.post({filePart(kExampleName, exampleText())});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "10");
  EXPECT_EQ(jsonOf(refused)["error"], "the server is busy: every place in its queue is taken");
  // The two accepted scans have one entry each in the data directory; the refused third added
  // none.
  EXPECT_EQ(entriesOf(server.dataDir()).size(), 2u);  // the refused upload left nothing

  gate.release();
  EXPECT_EQ(server.waitDone(running)["passed"], true);
  EXPECT_EQ(server.waitDone(queued)["passed"], true);
  // A fresh submission after both scans finish passes, so the freed queue place is usable again.
  EXPECT_EQ(server.waitDone(server.submit(kExampleName, exampleText()))["passed"], true);
}

TEST(WebApi, DeleteRemovesEveryFileOfAScanWhateverItsState) {
  WorkerGate gate;
  TestServerOptions o;
  o.workers = 1;
  o.gate = &gate;
  TestServer server(o);
  // The running scan gets a file that needs repair, so it would create a repaired file too if it
  // were not aborted.
  const std::string running = server.submit(kExampleName, replaceAll(exampleText(), "\r\n", "\r"));
  ASSERT_TRUE(gate.waitTaken(1));
  const std::string queued = server.submit(kExampleName, exampleText());
  ASSERT_TRUE(server.waitState(queued, "queued"));

  // A queued scan is dropped and never runs.
  httplib::Result del = server.client()->Delete("/api/scans/" + queued);
  ASSERT_TRUE(del);
  // 204 with an empty body; the queued scan's folder is already gone when the answer arrives.
  EXPECT_EQ(del->status, 204);
  EXPECT_EQ(del->body, "");
  EXPECT_FALSE(fileExists(server.dataDir() + "/" + queued));
  EXPECT_EQ(server.get("/api/scans/" + queued)->status, 404);

  // A running scan is aborted; the answer comes once its files are gone.
  int runningDeleted = 0;
  // The DELETE runs on its own thread because the server answers only after the running scan
  // stops, and that scan is held at the gate; -1 records a request that got no response.
  std::thread deleter([&] {
    const httplib::Result r = server.client()->Delete("/api/scans/" + running);
    runningDeleted = r ? r->status : -1;
  });
  // The pause gives the DELETE time to reach the server before the gate opens, so the scan is
  // aborted and not allowed to finish first.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  gate.release();
  deleter.join();
  EXPECT_EQ(runningDeleted, 204);
  EXPECT_FALSE(fileExists(server.dataDir() + "/" + running));
  EXPECT_EQ(server.get("/scans/" + running + "/report")->status, 404);

  // A finished scan, repaired: its upload, report and everything else go.
  const std::string done = server.submit(kExampleName, replaceAll(exampleText(), "\r\n", "\r"));
  // This scan is finished and repaired, so it has the most files a scan can leave when it is
  // deleted.
  EXPECT_EQ(server.waitDone(done)["repaired"], true);
  EXPECT_TRUE(fileExists(server.dataDir() + "/" + done + "/" + kExampleName + "__diagnostic.htm"));
  del = server.client()->Delete("/api/scans/" + done);
  ASSERT_TRUE(del);
  EXPECT_EQ(del->status, 204);
  // Nothing of the scan is left anywhere under the data directory, and the download URLs then
  // answer 404.
  EXPECT_EQ(entriesOf(server.dataDir()), std::vector<std::string>{});
  for (const char* path : {"/report", "/report.json", "/repaired"}) EXPECT_EQ(server.get("/scans/" + done + path)->status, 404);
  del = server.client()->Delete("/api/scans/" + done);
  ASSERT_TRUE(del);
  // A second DELETE of the same ID is a 404, because the scan no longer exists.
  EXPECT_EQ(del->status, 404);
}

TEST(WebApi, UnknownAndMalformedIdsAre404) {
  TestServer server;
  const std::string id = server.submit(kExampleName, exampleText());
  server.waitDone(id);
  std::string upper = id;
  // The cast through unsigned char keeps std::toupper defined for every byte; an upper-case copy
  // of a real ID must not match, since IDs are lower-case hex.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string unknown(32, '0');
  // The paths cover an unknown ID, the upper-cased ID, a shortened one, one too long, a trailing
  // slash, a wrong file name, a bare scan path, a dot-dot path, an encoded dot-dot, and a path
  // outside the API.
  const std::vector<std::string> paths = {
      "/api/scans/" + unknown,  "/api/scans/" + upper,          "/api/scans/" + id.substr(1),
      "/api/scans/" + id + "0", "/api/scans/" + id + "/",       "/api/scans/12345",
      "/scans/" + unknown + "/report", "/scans/" + upper + "/report.json", "/scans/" + id.substr(2) + "/repaired",
      "/scans/" + id + "/report.htm",  "/scans/" + id,              "/scans/" + id + "/../" + id + "/report",
      "/api/scans/%2e%2e",      "/nowhere",
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const httplib::Result r = server.get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    EXPECT_TRUE(jsonOf(r).contains("error"));
  }
  for (const std::string& path : std::vector<std::string>{"/api/scans/" + unknown, "/api/scans/" + upper, "/api/scans/xyz"}) {
    SCOPED_TRACE(path);
    const httplib::Result r = server.client()->Delete(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
  }
  // The real ID still answers 200, so none of the bad requests above touched its scan.
  EXPECT_EQ(server.get("/api/scans/" + id)->status, 200);  // the real scan is untouched
}

TEST(WebApi, FilesOfAScanNotYetFinishedAre409) {
  WorkerGate gate;
  TestServerOptions o;
  o.workers = 1;
  o.gate = &gate;
  TestServer server(o);
  const std::string id = server.submit(kExampleName, exampleText());
  ASSERT_TRUE(gate.waitTaken(1));
  const httplib::Result status = server.get("/api/scans/" + id);
  ASSERT_TRUE(status);
  // While a scan runs, its state JSON holds exactly id, state and percent; the result fields
  // appear only when it is done.
  EXPECT_EQ(jsonOf(status), (nlohmann::json{{"id", id}, {"state", "running"}, {"percent", 0}}));
  for (const char* path : {"/report", "/report.json", "/repaired"}) {
    SCOPED_TRACE(path);
    const httplib::Result r = server.get("/scans/" + id + path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 409);
    EXPECT_EQ(jsonOf(r)["error"], "the scan is not finished yet");
  }
  gate.release();
  // The held scan is let through and waited for, so it finishes before the server goes out of
  // scope.
  server.waitDone(id);
}

TEST(WebApi, PageAssetsAndHealth) {
  TestServer server;
  const httplib::Result health = server.get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);

  const httplib::Result page = server.get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // The page must carry exactly the policy the server code defines in web::kPagePolicy, and it may
  // not be framed.
  EXPECT_EQ(page->get_header_value("Content-Security-Policy"), web::kPagePolicy);
  EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
  EXPECT_NE(page->body.find("assets/app.js"), std::string::npos);
  EXPECT_EQ(page->body.find("http://"), std::string::npos);  // nothing from another address
  EXPECT_EQ(page->body.find("https://"), std::string::npos);

  for (const auto& [path, type] : std::vector<std::pair<std::string, std::string>>{
           {"/assets/app.js", "text/javascript; charset=utf-8"}, {"/assets/app.css", "text/css; charset=utf-8"}}) {
    SCOPED_TRACE(path);
    const httplib::Result r = server.get(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), type);
    EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(r->body.find("http://"), std::string::npos);
    EXPECT_EQ(r->body.find("https://"), std::string::npos);
  }
  EXPECT_EQ(server.get("/assets/none.js")->status, 404);
  // A path that climbs out of the assets folder is refused like any unknown asset.
  EXPECT_EQ(server.get("/assets/../web_server.cpp")->status, 404);
}

}  // namespace
}  // namespace tarvik::test
