/*
 * Turns the name a client sent for an upload into the stored name, or refuses it with a reason. It
 * also builds the Content-Disposition value for downloads: a quoted form with only safe ASCII and
 * a percent-encoded UTF-8 form.
 */
#include "web/upload_name.h"

#include "cli/utf8_text.h"

namespace tarvik::web {

std::string uploadName(std::string_view sent, std::string& why) {
  // Both separators are searched, so "C:\data\a.ict" and "x/a.ict" both keep only "a.ict".
  const size_t sep = sent.find_last_of("/\\");
  const std::string_view name = sep == std::string_view::npos ? sent : sent.substr(sep + 1);
  // Cleared first, so a reason left from an earlier call cannot refuse this name.
  why.clear();
  if (name.empty())
    why = "the file has no name";
  else if (name == "." || name == "..")
    why = "the file name '" + std::string(name) + "' is not a file name";
  else if (name.size() > 255)
    why = "the file name is longer than 255 bytes";
  else
    for (unsigned char c : name)
      if (c < 0x20 || c == 0x7F) {
        why = "the file name holds a control character";
        break;
      }
  return why.empty() ? std::string(name) : std::string();
}

std::string attachmentDisposition(std::string_view name) {
  std::string plain;
  for (unsigned char c : name)
    plain += (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '%' && c != ';') ? static_cast<char>(c) : '_';
  std::string encoded;
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : tarvik::cli::utf8Text(name)) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (keep) {
      encoded += static_cast<char>(c);
    } else {
      // A byte is written as two hex digits: 0xC3 gives c >> 4 = 12 ('C') and c & 15 = 3, so
      // "%C3".
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + encoded;
}

}  // namespace tarvik::web
