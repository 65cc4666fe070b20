// The folders of src/ form layers: each may include only the folders listed for it below, no two
// folders include each other, and only the desktop includes Qt. Every quoted include of a file
// under src/ is checked, in every source file under src/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarvik::test {
namespace {

namespace fs = std::filesystem;

// Every folder name in the table is relative to this root, as folderOf() computes it.
const fs::path kSrc = fs::path(TARVIK_SOURCE_DIR) / "src";

// Each folder (relative to src/) and the folders its files may include, besides its own.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
  // The engine folders, which cli, web and desktop may all include.
  static const std::set<std::string> kEngine = {"scan/core",   "scan/lines", "scan/filename",
                                                "scan/header", "scan/data",  "scan/run"};
  // Takes a by value, so the union never changes kEngine; with(kEngine, {"text"}) yields seven
  // folders.
  auto with = [](std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  // Built once and shared by every test; a folder under src/ with no entry here fails the first
  // test.
  static const std::map<std::string, std::set<std::string>> kAllowed = {
      {"text", {}},
      {"scan/core", {"text"}},
      {"scan/lines", {"scan/core", "text"}},
      {"scan/filename", {"scan/core", "text"}},
      {"scan/header", {"scan/core", "scan/lines", "text"}},
      {"scan/data", {"scan/core", "scan/lines", "text"}},
      {"scan/run", {"scan/core", "scan/lines", "scan/filename", "scan/header", "scan/data", "text"}},
      {"plot", {"text"}},
      {"cli", with(kEngine, {"text"})},
      {"web", with(kEngine, {"cli", "text"})},
      {"desktop", with(kEngine, {"plot", "text"})},
      {"desktop/mainwindow", with(kEngine, {"desktop", "plot", "text"})},
      {"desktop/plotview", with(kEngine, {"desktop", "plot", "text"})},
  };
  return kAllowed;
}

// Files of any other extension are never scanned for includes.
bool isSource(const fs::path& p) {
  const std::string e = p.extension().string();
  return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".cc";
}

// For src/scan/core/x.h this gives "scan/core"; a file directly in src/ gives ".", which has no
// table entry.
std::string folderOf(const fs::path& file) { return fs::relative(file.parent_path(), kSrc).generic_string(); }

struct Include {
  std::string text;  // as written between the quotes or angle brackets
  bool quoted;
};

std::vector<Include> includesOf(const fs::path& file) {
  // Group 1 is the opening delimiter and group 2 the name; only a line whose first non-blank
  // character is # can match.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, kInclude)) out.push_back({m[2].str(), m[1].str() == "\""});
  return out;
}

std::vector<fs::path> sourceFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kSrc))
    if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
  return files;
}

TEST(Layers, EveryIncludeStaysWithinItsLayers) {
  const auto& allowed = allowedIncludes();
  std::map<std::string, std::set<std::string>> graph;  // folder -> folders it includes
  size_t checked = 0;
  for (const fs::path& file : sourceFiles()) {
    const std::string from = folderOf(file);
    SCOPED_TRACE(fs::relative(file, kSrc).generic_string());
    const auto rule = allowed.find(from);
    if (rule == allowed.end()) {
      ADD_FAILURE() << "folder src/" << from << " has no entry in the layer table of this test";
      continue;
    }
    for (const Include& inc : includesOf(file)) {
      // Angle-bracket includes and names that are not a file under src/ (for example "x.h" that
      // exists only beside the including file) are not layer-checked.
      if (!inc.quoted || !fs::exists(kSrc / inc.text)) continue;
      // For "scan/core/line.h" this is "scan/core".
      const std::string to = fs::path(inc.text).parent_path().generic_string();
      ++checked;
      // Includes within one folder count toward checked but enter neither the graph nor the rule
      // check.
      if (to == from) continue;
      graph[from].insert(to);
      EXPECT_TRUE(rule->second.count(to)) << "src/" << from << " may not include " << inc.text;
    }
  }
  // Fails when no include resolved under src/, so the test cannot pass with nothing checked.
  EXPECT_GT(checked, 0u) << "no include of a file under src/ was found";
  // Only pairs of folders that include each other directly are found, not longer cycles.
  for (const auto& [from, tos] : graph)
    for (const std::string& to : tos) {
      const auto back = graph.find(to);
      EXPECT_FALSE(back != graph.end() && back->second.count(from))
          << from << " and " << to << " include each other";
    }
}

TEST(Layers, OnlyTheDesktopIncludesQt) {
  // Matches names such as QWidget, any header under a Qt-prefixed folder, and qcustomplot.h,
  // whether quoted or in angle brackets.
  static const std::regex kQt(R"(^(Q[A-Za-z]+|Qt[A-Za-z]*/.*|qcustomplot\.h)$)");
  for (const fs::path& file : sourceFiles()) {
    const std::string folder = folderOf(file);
    // Skips desktop itself and any folder under it; rfind at position 0 is a prefix test.
    if (folder == "desktop" || folder.rfind("desktop/", 0) == 0) continue;
    for (const Include& inc : includesOf(file))
      EXPECT_FALSE(std::regex_match(inc.text, kQt))
          << fs::relative(file, kSrc).generic_string() << " includes " << inc.text;
  }
}

}  // namespace
}  // namespace tarvik::test
