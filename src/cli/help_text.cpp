/*
 * Builds the help text's option lines directly from the options declared on a CLI11 app.
 */
#include "cli/help_text.h"

namespace tarvik::cli {

std::string optionLines(const CLI::App& app, size_t column) {
  std::string text;
  for (const CLI::Option* opt : app.get_options()) {
    if (opt->get_positional()) continue;
    std::string names = opt->get_name(false, true);  // "-t,--interval"
    if (const size_t comma = names.find(','); comma != std::string::npos) names.replace(comma, 1, ", ");
    // The four spaces stand in for "-x, " so the long names of both kinds of option start in the
    // same column.
    if (names.rfind("--", 0) == 0) names = "    " + names;  // long-only options line up with the long names
    std::string left = "  " + names;
    // Flags expect no value, so they show no type name even when one is set.
    if (!opt->get_type_name().empty() && opt->get_expected_max() > 0) left += " " + opt->get_type_name();
    // A left part that already reaches the column gets two spaces instead of padding, so it never
    // runs into the description.
    if (left.size() < column)
      left.resize(column, ' ');
    else
      left += "  ";
    text += left + opt->get_description() + "\n";
  }
  return text;
}

}  // namespace tarvik::cli
