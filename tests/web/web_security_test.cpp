// What the web scanner guarantees against hostile or careless clients: uploads stay in their scan's
// folder whatever their names, reports cannot run script, many clients at once all get their own
// verdicts, and finished scans do not outlive the keep time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <thread>

#include "web/web_server.h"
#include "web_test_server.h"

namespace tarvik::test {
namespace {

TEST(WebSecurity, PathsInUploadNamesStayInTheScanFolder) {
  TestServer server;
  const std::string name = kExampleName;
  const std::vector<std::string> sent = {"../../" + name, "..\\" + name, "/etc/" + name, "a/b/../" + name,
                                         "C:\\Data\\..\\" + name};
  for (const std::string& s : sent) {
    SCOPED_TRACE(s);
    const std::string id = server.submit(s, exampleText());
    const nlohmann::json done = server.waitDone(id);
    EXPECT_EQ(done["file"], name);  // the last component, never a path
    EXPECT_EQ(done["passed"], true);
    EXPECT_EQ(entriesOf(server.dataDir() + "/" + id),
              (std::vector<std::string>{name, name + "__diagnostic.htm"}));
  }
  EXPECT_EQ(entriesOf(server.root()), std::vector<std::string>{"data"});
  EXPECT_FALSE(fileExists("/etc/" + name));
  EXPECT_FALSE(fileExists("/" + name));

  const httplib::Result nul = server.post({filePart("../../" + std::string("X\0", 2) + name, exampleText())});
  ASSERT_TRUE(nul);
  EXPECT_EQ(nul->status, 400);
  EXPECT_EQ(entriesOf(server.dataDir()).size(), sent.size());  // nothing was made for it
  EXPECT_EQ(entriesOf(server.root()), std::vector<std::string>{"data"});
}

TEST(WebSecurity, ReportOfAFileHoldingScriptIsEscapedAndServedUnderTheStrictPolicy) {
  TestServer server;
  std::string text = exampleText();
  const std::string pi = "Ostrel, Corvane";
  text.replace(text.find(pi), pi.size(), "<script>alert(1)</script>, Corvane");
  const nlohmann::json done = server.waitDone(server.submit(kExampleName, text));
  const httplib::Result report = server.get(done["report"].get<std::string>());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);
  EXPECT_EQ(report->get_header_value("Content-Security-Policy"),
            "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'");
  EXPECT_EQ(report->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(report->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_NE(report->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(report->body.find("<script"), std::string::npos);
  // The JSON of the scan carries no path of the server.
  const httplib::Result status = server.get("/api/scans/" + done["id"].get<std::string>());
  ASSERT_TRUE(status);
  EXPECT_EQ(status->body.find(server.dataDir()), std::string::npos);
}

TEST(WebSecurity, AScanWithoutReportNamesNoPathOfTheServer) {
  TestServer server;
  // The engine refuses a name of 128 characters or more before it writes a report; its message names
  // the file, which the server shows by the uploaded name.
  const std::string longName = std::string(130, 'A') + ".ict";
  const nlohmann::json done = server.waitDone(server.submit(longName, exampleText()));
  EXPECT_TRUE(done["report"].is_null());
  EXPECT_TRUE(done["status"].is_null());
  EXPECT_EQ(done["passed"], false);
  EXPECT_EQ(done["error"]["caption"], "Filename Filename is too long -- must be < 128 characters in length.");
  EXPECT_EQ(done["error"]["text"], longName);
  EXPECT_EQ(done.dump().find(server.dataDir()), std::string::npos);
  EXPECT_EQ(server.get("/scans/" + done["id"].get<std::string>() + "/report")->status, 404);
}

TEST(WebSecurity, ThirtyTwoConcurrentUploadsAllFinishWithTheirVerdicts) {
  TestServer server;
  std::string failing = exampleText();
  failing.replace(0, 8, "36, 1001");
  constexpr int kClients = 32;
  std::vector<nlohmann::json> results(kClients);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&, i] {
      const std::string id = server.submit(kExampleName, i % 2 ? failing : exampleText());
      if (!id.empty()) results[i] = server.waitDone(id);
    });
  for (std::thread& t : clients) t.join();
  for (int i = 0; i < kClients; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].value("state", ""), "done");
    EXPECT_EQ(results[i].value("passed", i % 2 == 0), i % 2 == 0);
    EXPECT_EQ(results[i].value("status", -1), i % 2 ? 10 : 0);
  }
  EXPECT_EQ(entriesOf(server.dataDir()).size(), static_cast<size_t>(kClients));
}

TEST(WebSecurity, FinishedScansAndStrayFoldersAreRemovedAfterTheKeepTime) {
  TestServerOptions o;
  o.keep = std::chrono::milliseconds(300);
  TestServer server(o);
  // A folder left by a killed server long ago, one made a moment ago, and a folder of the
  // administrator's that is no scan's.
  const std::string stale = server.dataDir() + "/" + std::string(32, 'a');
  const std::string fresh = server.dataDir() + "/" + std::string(32, 'b');
  const std::string other = server.dataDir() + "/keep-me";
  for (const std::string& f : {stale, fresh, other}) ::mkdir(f.c_str(), 0700);
  writeFile(stale + "/x.ict", "x");
  const utimbuf old{1000000000, 1000000000};
  ::utime(stale.c_str(), &old);
  ::utime(other.c_str(), &old);

  server.scans().sweep();
  EXPECT_FALSE(fileExists(stale));
  EXPECT_TRUE(fileExists(fresh));
  EXPECT_TRUE(fileExists(other));

  const std::string id = server.submit(kExampleName, exampleText());
  server.waitDone(id);
  // The sweeper runs by itself; the finished scan goes once it is older than the keep time.
  for (int i = 0; i < 300 && fileExists(server.dataDir() + "/" + id); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fileExists(server.dataDir() + "/" + id));
  EXPECT_EQ(server.get("/api/scans/" + id)->status, 404);
  EXPECT_TRUE(fileExists(other));
}

}  // namespace
}  // namespace tarvik::test
