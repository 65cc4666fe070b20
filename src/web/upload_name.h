// The name an upload is stored and scanned under, and the names of downloads.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::web {

// The last path component of the name a client sent (after the last '/' or '\'). Empty when that
// component cannot be a file name of ours, with the reason in why: it is empty, "." or "..", longer
// than 255 bytes, or holds a NUL or another control byte (below 0x20, or 0x7F).
std::string uploadName(std::string_view sent, std::string& why);

// A Content-Disposition value for a download of the given name (bytes, as uploaded):
// `attachment; filename="..."; filename*=UTF-8''...`. The quoted form keeps printable ASCII other
// than '"', '\', '%' and ';' and puts '_' for every other byte; the extended form carries the whole
// name, made valid UTF-8 and percent-encoded, for the clients that read it.
std::string attachmentDisposition(std::string_view name);

}  // namespace tarvik::web
