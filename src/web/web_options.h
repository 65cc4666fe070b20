// The command line of tarvik-web.
#pragma once

#include <string>

namespace tarvik::web {

struct WebOptions {
  std::string host = "127.0.0.1";  // the address to listen on, without brackets
  int port = 8080;                 // 0: a free port, chosen when the server binds
  std::string dataDir;             // empty: a new private folder under the system's temporary folder
  long long maxUploadMb = 2048;    // the largest file accepted, in MiB
  int workers = 0;                 // scans at once; 0: the number of cores
  int maxQueue = 64;               // uploads and scans waiting for a worker
  int keepMinutes = 60;            // a finished scan's files are removed after this time
  bool help = false;
  bool version = false;
};

// Parses argv; false with a one-line reason in error for a usage error.
bool parseWebOptions(int argc, char** argv, WebOptions& out, std::string& error);
// The help text: the usage line, what the program does, every option.
std::string webUsageText();

// The address as it is written in a URL: an IPv6 address in brackets.
std::string urlHost(const std::string& host);

}  // namespace tarvik::web
