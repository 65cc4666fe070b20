# Writes OUT, a C++ source that holds the bytes of every file in FILES (a ;-separated list) as the
# web scanner's assets, found by their file names. Run by the build (cmake -P) when an asset changes.
set(body "")
set(table "")
set(index 0)
list(SORT FILES)
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  file(SIZE ${file} size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kAsset${index}[] = {${bytes}0x00};\n")
  string(APPEND table "    {\"${name}\", kAsset${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Made by cmake/TarvikEmbedAssets.cmake from src/web/assets/; not edited by hand.
#include \"web/assets.h\"

namespace tarvik::web {

namespace {

${body}
const Asset kAssets[] = {
${table}    {nullptr, nullptr, 0}};

}  // namespace

const Asset* findAsset(std::string_view name) {
  for (const Asset* a = kAssets; a->name; ++a)
    if (name == a->name) return a;
  return nullptr;
}

}  // namespace tarvik::web
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
