/*
 * Makes scan IDs from 16 bytes of getrandom output, written as 32 lower-case hex digits, and
 * checks whether a string has exactly that form.
 */
#include "web/scan_id.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace tarvik::web {

std::string newScanId() {
  uint8_t bytes[16];
  size_t got = 0;
  // getrandom may return fewer bytes than asked or fail with EINTR, so the loop keeps reading
  // until all 16 are filled.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string id(32, '0');
  for (size_t i = 0; i < sizeof bytes; ++i) {
    // High nibble first: the byte 0x3c becomes "3c".
    id[2 * i] = kHex[bytes[i] >> 4];
    id[2 * i + 1] = kHex[bytes[i] & 15];
  }
  return id;
}

bool isScanId(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace tarvik::web
