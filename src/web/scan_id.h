// The names of scans: 128 random bits from the system's CSPRNG, as 32 lower-case hex digits. A
// scan's files are reachable only through its ID, so an ID must not be guessable.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::web {

// A new ID; throws std::system_error when the system cannot give random bytes.
std::string newScanId();

// Whether text has the form of an ID (32 characters 0-9 and a-f).
bool isScanId(std::string_view text);

}  // namespace tarvik::web
