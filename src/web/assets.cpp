/*
 * Maps a file name to an HTTP Content-Type by its ending, testing a fixed list of extensions in
 * order and falling back to a generic binary type.
 */
#include "web/assets.h"

namespace tarvik::web {

const char* assetContentType(std::string_view name) {
  auto endsWith = [&](std::string_view tail) {
    // The case must match exactly, so "INDEX.HTML" falls through to application/octet-stream.
    return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
  };
  if (endsWith(".html")) return "text/html; charset=utf-8";
  if (endsWith(".css")) return "text/css; charset=utf-8";
  if (endsWith(".js")) return "text/javascript; charset=utf-8";
  if (endsWith(".svg")) return "image/svg+xml";
  if (endsWith(".png")) return "image/png";
  if (endsWith(".ico")) return "image/x-icon";
  return "application/octet-stream";
}

}  // namespace tarvik::web
