// The web scanner's parts that need no connection: upload names, download names, scan IDs, the
// upload form's rules, the scan host, and the command line.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "scan/core/scan_context.h"
#include "support/test_files.h"
#include "web/scan_id.h"
#include "web/upload_form.h"
#include "web/upload_name.h"
#include "web/web_host.h"
#include "web/web_options.h"
#include "web/web_server.h"

namespace tarvik::test {
namespace {

TEST(WebParts, UploadNameIsTheLastComponentOrRefused) {
  struct Case {
    std::string sent, name, why;
  };
  // Each case gives the name sent, the name kept and the reason for refusal; an empty reason means
  // the name was accepted.
  const std::vector<Case> cases = {
      {"x.ict", "x.ict", ""},
      {"../../x.ict", "x.ict", ""},
      {"..\\x.ict", "x.ict", ""},
      {"/etc/x.ict", "x.ict", ""},
      {"C:\\a/b\\x.ict", "x.ict", ""},
      {"with space 'and' \"quotes\".ict", "with space 'and' \"quotes\".ict", ""},
      {"caf\xe9.ict", "caf\xe9.ict", ""},
      {std::string(255, 'n'), std::string(255, 'n'), ""},
      {"", "", "the file has no name"},
      {"a/", "", "the file has no name"},
      {"a\\", "", "the file has no name"},
      {".", "", "the file name '.' is not a file name"},
      {"x/..", "", "the file name '..' is not a file name"},
      {"...", "...", ""},
      {std::string(256, 'n'), "", "the file name is longer than 255 bytes"},
      {std::string("a\0b", 3), "", "the file name holds a control character"},
      {"a\tb", "", "the file name holds a control character"},
      {"a\x1f", "", "the file name holds a control character"},
      {"a\x7f", "", "the file name holds a control character"},
      {std::string("\0/x.ict", 7), "x.ict", ""},  // what comes before the last separator is dropped
  };
  // The cases show that only the last component after '/' or '\\' is kept and checked: empty, ".",
  // "..", over 255 bytes, or holding bytes below 32 or DEL are refused, while "..." and 255 bytes
  // are accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // why starts with a leftover value, so the check below proves uploadName also clears it when a
    // name is accepted.
    std::string why = "stale";
    EXPECT_EQ(web::uploadName(c.sent, why), c.name);
    EXPECT_EQ(why, c.why);
  }
}

TEST(WebParts, DownloadNamesAreQuotedSafely) {
  struct Case {
    std::string name, header;
  };
  // In the quoted filename, '"', '\\', ';', '%', CR, LF and each byte above 127 become '_' (so
  // Latin-1 é gives one '_' and UTF-8 é gives two), while filename* percent-encodes UTF-8, turning
  // the lone byte 0xE9 into %C3%A9 and keeping a valid C3 A9 as it is.
  const std::vector<Case> cases = {
      {"x.ict", "attachment; filename=\"x.ict\"; filename*=UTF-8''x.ict"},
      {"a \"b\".ict", "attachment; filename=\"a _b_.ict\"; filename*=UTF-8''a%20%22b%22.ict"},
      {"a\\b;c%d.ict", "attachment; filename=\"a_b_c_d.ict\"; filename*=UTF-8''a%5Cb%3Bc%25d.ict"},
      {"caf\xe9.ict", "attachment; filename=\"caf_.ict\"; filename*=UTF-8''caf%C3%A9.ict"},
      {"caf\xc3\xa9.ict", "attachment; filename=\"caf__.ict\"; filename*=UTF-8''caf%C3%A9.ict"},
      {"a\r\nSet-Cookie: x", "attachment; filename=\"a__Set-Cookie: x\"; filename*=UTF-8''a%0D%0ASet-Cookie%3A%20x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The CR LF case shows that a name cannot end the header line: both bytes become '_' in the
    // quoted part and %0D%0A in the encoded one.
    EXPECT_EQ(web::attachmentDisposition(c.name), c.header);
  }
}

TEST(WebParts, ScanIdsAre32LowerCaseHexDigitsAndDoNotRepeat) {
  std::set<std::string> seen;
  // A thousand fresh IDs must all pass isScanId and all differ from one another.
  for (int i = 0; i < 1000; ++i) {
    const std::string id = web::newScanId();
    EXPECT_TRUE(web::isScanId(id)) << id;
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
  // The refused IDs fall short or exceed 32 characters, use upper case, or end in a character that
  // is not a lower-case hex digit.
  for (const std::string& bad : std::vector<std::string>{"", "0", std::string(31, 'a'), std::string(33, 'a'), std::string(32, 'A'),
                                std::string(31, 'a') + "g", std::string(31, 'a') + "/", std::string(31, 'a') + "."})
    EXPECT_FALSE(web::isScanId(bad)) << bad;
  EXPECT_TRUE(web::isScanId("0123456789abcdef0123456789abcdef"));
}

// Feeds a form in pieces of the given size.
void feed(web::UploadForm& form, const std::string& field, const std::string& fileName, const std::string& data,
          size_t piece = 7) {
  // In this void helper, ASSERT_TRUE leaves only feed itself when beginPart refuses, so the
  // calling test goes on and is marked failed.
  ASSERT_TRUE(form.beginPart(field, fileName));
  // The data goes in pieces of at most piece bytes, the last one shorter: "constant" with the
  // default 7 goes as 7 bytes, then 1; feeding stops at the first refused piece, and empty data
  // sends no piece at all.
  for (size_t at = 0; at < data.size(); at += piece)
    if (!form.partData(data.data() + at, std::min(piece, data.size() - at))) return;
}

TEST(WebParts, UploadFormWritesTheFileAndReadsTheFields) {
  TempDir dir;
  // 1000 is the byte limit for the file; nullptr gives the form no way to learn that the server is
  // stopping.
  web::UploadForm form(dir.path(), 1000, nullptr);
  feed(form, "interval", "", "constant");
  // The length 28 is given explicitly so the NUL byte and the bytes after it stay part of the
  // content.
  const std::string bytes("the file's bytes\r\n\0 and more", 28);
  // Pieces of 3 bytes split the CR LF and the NUL across piece boundaries; the name's folder part
  // is dropped, so the file lands as x.ict in the form's folder.
  feed(form, "file", "../x.ict", bytes, 3);
  feed(form, "extra", "", "1");
  feed(form, "icartt", "", "2.0");
  feed(form, "comment", "", "fields of other names are passed over");
  ASSERT_TRUE(form.finish());
  EXPECT_EQ(form.httpStatus(), 202);
  EXPECT_EQ(form.name(), "x.ict");
  EXPECT_EQ(readFile(dir.file("x.ict")), bytes);
  EXPECT_EQ(form.choices().interval, ConstantEqual);
  EXPECT_TRUE(form.choices().extraIntervals);
  EXPECT_EQ(form.choices().icartt, IcarttVersion::V2_0);

  TempDir dir2;
  web::UploadForm defaults(dir2.path(), 1000, nullptr);
  // An empty file part still creates an empty file, and the missing fields fall back to
  // start-stop-mid, no extra intervals and ICARTT 1.1.
  feed(defaults, "file", "y.ict", "");
  ASSERT_TRUE(defaults.finish());
  EXPECT_EQ(readFile(dir2.file("y.ict")), "");
  EXPECT_EQ(defaults.choices().interval, StartStopMid);
  EXPECT_FALSE(defaults.choices().extraIntervals);
  EXPECT_EQ(defaults.choices().icartt, IcarttVersion::V1_1);
}

TEST(WebParts, UploadFormEndsAFileOverTheLimitAndAStoppingServer) {
  TempDir dir;
  web::UploadForm form(dir.path(), 2 * 1024 * 1024, nullptr);
  ASSERT_TRUE(form.beginPart("file", "x.ict"));
  const std::string mib(1024 * 1024, 'x');
  // Two 1 MiB pieces fill the 2 MiB limit exactly and are both accepted.
  EXPECT_TRUE(form.partData(mib.data(), mib.size()));
  EXPECT_TRUE(form.partData(mib.data(), mib.size()));
  EXPECT_FALSE(form.partData("y", 1));  // one byte over: the reading stops at once
  EXPECT_FALSE(form.finish());
  EXPECT_EQ(form.httpStatus(), 413);
  EXPECT_EQ(form.message(), "the file is larger than the limit of 2 MiB");

  TempDir dir2;
  std::atomic<bool> stopping{false};
  // The callback is asked as the data arrives; once it returns true, the next piece is refused and
  // the form ends with 503.
  web::UploadForm stopped(dir2.path(), 1000, [&] { return stopping.load(); });
  ASSERT_TRUE(stopped.beginPart("file", "x.ict"));
  EXPECT_TRUE(stopped.partData("abc", 3));
  stopping = true;
  EXPECT_FALSE(stopped.partData("abc", 3));
  EXPECT_FALSE(stopped.finish());
  EXPECT_EQ(stopped.httpStatus(), 503);

  // A long field value is cut and refused whole, not kept.
  TempDir dir3;
  web::UploadForm longField(dir3.path(), 1000, nullptr);
  feed(longField, "file", "x.ict", "x");
  feed(longField, "icartt", "", std::string(5000, '9'));
  EXPECT_FALSE(longField.finish());
  EXPECT_EQ(longField.httpStatus(), 400);
  // The 5000-digit value is cut to its first 40 characters and "..." in the message, so a long
  // value cannot swell the error.
  EXPECT_EQ(longField.message(), "unknown value '" + std::string(40, '9') + "...' of the field 'icartt': 1.1 or 2.0");
}

TEST(WebParts, WebHostKeepsPercentAbortAndMessagesWithoutTheFolder) {
  std::atomic<int> percent{-1};
  std::atomic<bool> abort{false};
  // The folder given here is the prefix that showMessage strips from paths; percent and abort are
  // shared atomics that the host writes and reads.
  web::WebHost host("/srv/data/0123", percent, abort);
  ScanContext ctx;
  // Percent is the first count over the second, times 100: 100 of 400 gives 25; 900 of 400 is held
  // at 100.
  host.updateProgress(ctx, 0, 400, 0);
  EXPECT_EQ(percent.load(), 0);
  host.updateProgress(ctx, 100, 400, 1);
  EXPECT_EQ(percent.load(), 25);
  host.updateProgress(ctx, 900, 400, 1);
  EXPECT_EQ(percent.load(), 100);
  EXPECT_FALSE(ctx.run.abortRequested);
  abort = true;
  // Setting the shared abort flag takes effect at the next progress call, which marks the scan
  // context as asked to abort.
  host.updateProgress(ctx, 200, 400, 1);
  EXPECT_TRUE(ctx.run.abortRequested);

  // Paths inside the scan folder lose the folder and keep the part after it, while
  // "/elsewhere/x.ict" lies outside and stays whole.
  host.showMessage("File Open Error...", "/srv/data/0123/x.ict");
  host.showMessage("File Create Error...", "/srv/data/0123/x.ict__diagnostic.htm");
  host.showMessage("Other", "/elsewhere/x.ict");
  ASSERT_EQ(host.messages().size(), 3u);
  EXPECT_EQ(host.messages()[0].text, "x.ict");
  EXPECT_EQ(host.messages()[1].text, "x.ict__diagnostic.htm");
  EXPECT_EQ(host.messages()[2].text, "/elsewhere/x.ict");
}

// The pointers aim into the strings' own buffers, so args must outlive the result and not change
// while it is in use; data() is non-const since C++17.
std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> v;
  for (std::string& a : args) v.push_back(a.data());
  return v;
}

TEST(WebParts, CommandLineOptions) {
  {
    std::vector<std::string> args = {"tarvik-web"};
    web::WebOptions o;
    std::string error;
    auto argv = argvOf(args);
    ASSERT_TRUE(web::parseWebOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
    EXPECT_EQ(o.host, "127.0.0.1");
    EXPECT_EQ(o.port, 8080);
    EXPECT_EQ(o.dataDir, "");
    EXPECT_EQ(o.maxUploadMb, 2048);
    EXPECT_GE(o.workers, 1);
    EXPECT_EQ(o.maxQueue, 64);
    EXPECT_EQ(o.keepMinutes, 60);
  }
  {
    std::vector<std::string> args = {"tarvik-web", "--listen", "[::1]:0",     "--data-dir",     "/srv/t",
                                     "--max-upload-mb", "10", "--workers", "3", "--max-queue", "5",
                                     "--keep-minutes", "2"};
    web::WebOptions o;
    std::string error;
    auto argv = argvOf(args);
    ASSERT_TRUE(web::parseWebOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
    // The brackets of "[::1]:0" are removed from the stored host, and urlHost puts them back for
    // use in a URL; port 0 is accepted.
    EXPECT_EQ(o.host, "::1");
    EXPECT_EQ(web::urlHost(o.host), "[::1]");
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.dataDir, "/srv/t");
    EXPECT_EQ(o.maxUploadMb, 10);
    EXPECT_EQ(o.workers, 3);
    EXPECT_EQ(o.maxQueue, 5);
    EXPECT_EQ(o.keepMinutes, 2);
  }
  struct Bad {
    std::vector<std::string> args;
    std::string error;
  };
  // The ranges are given by the messages: workers 1 to 256, queue 1 to 100000, upload 1 to 1048576
  // MiB, keep 1 to 525600 minutes; "8080" lacks an address, 65536 is past the port range, and IPv6
  // needs brackets.
  const std::vector<Bad> bad = {
      {{"--listen", "8080"}, "--listen takes ADDR:PORT, for example 127.0.0.1:8080 or [::1]:8080: '8080'"},
      {{"--listen", "127.0.0.1:65536"},
       "--listen takes ADDR:PORT, for example 127.0.0.1:8080 or [::1]:8080: '127.0.0.1:65536'"},
      {{"--listen", "::1:80"}, "--listen takes ADDR:PORT, for example 127.0.0.1:8080 or [::1]:8080: '::1:80'"},
      {{"--workers", "0"}, "--workers takes a whole number from 1 to 256"},
      {{"--workers", "two"}, "--workers takes a whole number from 1 to 256"},
      {{"--max-queue", "-1"}, "--max-queue takes a whole number from 1 to 100000"},
      {{"--max-upload-mb", "0"}, "--max-upload-mb takes a whole number from 1 to 1048576"},
      {{"--keep-minutes", "0"}, "--keep-minutes takes a whole number from 1 to 525600"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--workers"}, "option --workers needs a value"},
      {{"--port", "80"}, "unknown option '--port'"},
      {{"serve"}, "unexpected argument 'serve'"},
  };
  for (const Bad& b : bad) {
    // Each bad case gets the program name in front, as argv[0] would be, so parsing starts at its
    // first option.
    std::vector<std::string> args = {"tarvik-web"};
    args.insert(args.end(), b.args.begin(), b.args.end());
    SCOPED_TRACE(b.error);
    web::WebOptions o;
    std::string error;
    auto argv = argvOf(args);
    EXPECT_FALSE(web::parseWebOptions(static_cast<int>(argv.size()), argv.data(), o, error));
    EXPECT_EQ(error, b.error);
  }
  const std::string help = web::webUsageText();
  // The usage text must name every option with its value word, including --version and both help
  // spellings.
  for (const char* option : {"--listen ADDR:PORT", "--data-dir DIR", "--max-upload-mb N", "--workers N",
                             "--max-queue N", "--keep-minutes N", "--version", "-h, --help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(WebParts, ConnectionThreadsGrowWithTheQueue) {
  // Between the smallest and largest queues that --max-queue accepts (1 and 100000), the
  // connection threads rise from 64 to 1024, with 144 for the default queue of 64.
  EXPECT_EQ(web::connectionThreadsFor(1), 64);
  EXPECT_EQ(web::connectionThreadsFor(64), 144);
  EXPECT_EQ(web::connectionThreadsFor(100000), 1024);
}

}  // namespace
}  // namespace tarvik::test
