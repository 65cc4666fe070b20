// The page's files (HTML, CSS, JavaScript, icon), built into the program from src/web/assets/, so
// that the server needs no files beside itself and the page loads nothing from elsewhere.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvik::web {

struct Asset {
  const char* name;  // the file name in src/web/assets/
  const unsigned char* data;
  size_t size;

  std::string_view bytes() const { return {reinterpret_cast<const char*>(data), size}; }
};

// The asset of that file name, or null.
const Asset* findAsset(std::string_view name);

// The Content-Type of an asset, by its extension.
const char* assetContentType(std::string_view name);

}  // namespace tarvik::web
