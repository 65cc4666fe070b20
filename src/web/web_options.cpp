/*
 * Parses tarvik-web's command line with CLI11 in two steps. Options are declared either straight
 * into WebOptions or as text into RawValues. After the parse, the text values are checked and
 * converted here, so every usage error is one line in our own words. The same declarations also
 * build the help text, so it lists exactly the options that are parsed.
 */
#include "web/web_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <functional>
#include <thread>

#include "cli/help_text.h"

namespace tarvik::web {

namespace {

// Values kept as text so that their format and range are checked here, with messages of our own,
// rather than by the library.
struct RawValues {
  std::string listen, maxUpload, workers, maxQueue, keep;
};

void declareOptions(CLI::App& app, WebOptions& o, RawValues& raw) {
  app.set_help_flag();
  app.allow_extras();  // unknown options and stray arguments are refused with our message
  // A repeated option keeps its last value: "--workers 2 --workers 4" gives 4.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--listen", raw.listen, "the address and port to serve on (default 127.0.0.1:8080; port 0 picks a free one)")
      ->type_name("ADDR:PORT");
  app.add_option("--data-dir", o.dataDir, "the folder for uploads and reports (default a new private folder in the temporary folder)")
      ->type_name("DIR");
  app.add_option("--max-upload-mb", raw.maxUpload, "the largest file accepted, in MiB (default 2048)")->type_name("N");
  app.add_option("--workers", raw.workers, "scans at once (default the number of cores)")->type_name("N");
  app.add_option("--max-queue", raw.maxQueue, "uploads and scans waiting for a worker before 503 (default 64)")
      ->type_name("N");
  app.add_option("--keep-minutes", raw.keep, "a finished scan's files are removed after N minutes (default 60)")
      ->type_name("N");
  app.add_flag("--version", o.version, "print the version and exit");
  app.add_flag("-h,--help", o.help, "this text");
}

// A whole number from low to high, or false.
bool wholeNumber(const std::string& text, long long low, long long high, long long& out) {
  long long n = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be consumed. "12x" stops at 'x' and is refused, and an empty text or one
  // with a leading '+' or a space fails to parse.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || n < low || n > high) return false;
  out = n;
  return true;
}

bool parseListen(const std::string& text, WebOptions& out, std::string& error) {
  // The last colon splits off the port, so "[::1]:8080" gives host "[::1]" and port "8080". A
  // colon at 0 leaves no address.
  const size_t colon = text.rfind(':');
  // Set first and cleared only on success, so every early false carries this message.
  error = "--listen takes ADDR:PORT, for example 127.0.0.1:8080 or [::1]:8080: '" + text + "'";
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  if (host.front() == '[') {
    // "[]" and "[" are refused; "[::1]" loses its brackets to become "::1".
    if (host.size() < 3 || host.back() != ']') return false;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return false;  // an IPv6 address needs its brackets
  }
  long long port = 0;
  // Port 0 is allowed: the server picks a free port when it binds.
  if (!wholeNumber(text.substr(colon + 1), 0, 65535, port)) return false;
  out.host = host;
  out.port = static_cast<int>(port);
  error.clear();
  return true;
}

}  // namespace

std::string webUsageText() {
  WebOptions o;
  RawValues raw;
  CLI::App app("", "tarvik-web");
  declareOptions(app, o, raw);
  std::string text = "usage: tarvik-web [options]\n";
  text +=
      "Serves a page and a JSON API on which ICARTT files are uploaded and scanned; each scan's\n"
      "report, findings and repaired file are kept until they are deleted or --keep-minutes pass.\n";
  text += cli::optionLines(app, 30);
  text += "SIGINT or SIGTERM stops the server: running scans are aborted and every scan folder is removed.\n";
  return text;
}

bool parseWebOptions(int argc, char** argv, WebOptions& out, std::string& error) {
  RawValues raw;
  CLI::App app("", "tarvik-web");
  declareOptions(app, out, raw);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ArgumentMismatch& e) {
    const std::string message = e.what();
    const size_t colon = message.find(": ");
    // The text before the library's first ": " is taken as the option's name.
    error = colon == std::string::npos ? message : "option " + message.substr(0, colon) + " needs a value";
    return false;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  // Whatever allow_extras let through is refused here. A leading '-' marks an unknown option,
  // named without any "=value", so "--port=80" is reported as "--port".
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;
    error = extra.rfind("-", 0) == 0 ? "unknown option '" + extra.substr(0, extra.find('=')) + "'"
                                     : "unexpected argument '" + extra + "'";
    return false;
  }
  if (app.count("--listen") > 0 && !parseListen(raw.listen, out, error)) return false;
  // Given but empty, as with --data-dir "".
  if (app.count("--data-dir") > 0 && out.dataDir.empty()) {
    error = "--data-dir needs a folder";
    return false;
  }
  // The whole-number options, each with its range.
  struct NumberOption {
    const char* name;
    const std::string& text;
    long long low, high;
    std::function<void(long long)> set;
  };
  const NumberOption numbers[] = {
      {"--max-upload-mb", raw.maxUpload, 1, 1024 * 1024, [&](long long n) { out.maxUploadMb = n; }},
      {"--workers", raw.workers, 1, 256, [&](long long n) { out.workers = static_cast<int>(n); }},
      {"--max-queue", raw.maxQueue, 1, 100000, [&](long long n) { out.maxQueue = static_cast<int>(n); }},
      {"--keep-minutes", raw.keep, 1, 525600, [&](long long n) { out.keepMinutes = static_cast<int>(n); }},
  };
  for (const NumberOption& o : numbers) {
    // An option that was not given keeps its WebOptions default.
    if (app.count(o.name) == 0) continue;
    long long n = 0;
    if (!wholeNumber(o.text, o.low, o.high, n)) {
      error = std::string(o.name) + " takes a whole number from " + std::to_string(o.low) + " to " +
              std::to_string(o.high);
      return false;
    }
    o.set(n);
  }
  // Workers is still 0 only when --workers was not given, since its range starts at 1.
  // hardware_concurrency may report 0 when the count is unknown.
  if (out.workers == 0) {
    const unsigned cores = std::thread::hardware_concurrency();
    out.workers = cores > 0 ? static_cast<int>(cores) : 1;
  }
  return true;
}

std::string urlHost(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace tarvik::web
