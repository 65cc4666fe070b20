// The option lines of a program's help text, made from its CLI11 declarations, so that the help
// lists every option there is.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tarvik::cli {

// One line per option that is not positional: "  -t, --interval TYPE" (long-only options lined
// up with the long names), padded to column, then the description.
std::string optionLines(const CLI::App& app, size_t column);

}  // namespace tarvik::cli
