// The pages shipped in docs/site: every relative link and anchor resolves, every page that the
// report footer and the main window open exists, and the pages stay self-contained.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scan/core/site.h"

namespace fs = std::filesystem;

namespace {

// TARVIK_SOURCE_DIR comes from the build as the source root, so every page path in these tests is
// taken from the checked-out docs/site folder rather than from an installed copy.
fs::path siteDir() { return fs::path(TARVIK_SOURCE_DIR) / "docs" / "site"; }

// Binary mode keeps the bytes as stored, so CR LF ends and bytes above 127 reach the searches
// unchanged; a file that cannot be opened gives an empty string, not an exception.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string lower(std::string s) {
  // The lambda takes unsigned char so that std::tolower never sees a negative value for bytes
  // above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Only files whose extension is exactly ".htm" count, at any depth; sorting makes the visiting
// order, and so the first failure reported, the same on every file system.
std::vector<fs::path> sitePages() {
  std::vector<fs::path> pages;
  for (const auto& e : fs::recursive_directory_iterator(siteDir())) {
    if (e.is_regular_file() && e.path().extension() == ".htm") pages.push_back(e.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The values of one attribute (href, name, src) in a page, in order.
std::vector<std::string> attributeValues(const std::string& html, const std::string& attr) {
  std::vector<std::string> out;
  // Only double-quoted values are collected, with the attribute name matched in any case after a
  // word boundary: href="a.htm" and HREF = "a.htm" both give a.htm, while single-quoted or
  // unquoted values are not seen at all.
  const std::regex re("\\b" + attr + "\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1].str());
  }
  return out;
}

bool hasScheme(const std::string& link) {
  const std::regex re("^[A-Za-z][A-Za-z0-9+.-]*:");
  return std::regex_search(link, re);
}

// Both name and id attributes count as anchors, so a fragment may point at either kind; repeated
// names collapse in the set.
std::set<std::string> anchorsOf(const fs::path& page) {
  const std::string html = readAll(page);
  std::set<std::string> names;
  for (const auto& n : attributeValues(html, "name")) names.insert(n);
  for (const auto& n : attributeValues(html, "id")) names.insert(n);
  return names;
}

}  // namespace

// The lower bound guards against a missing or misplaced site folder, which would otherwise let the
// per-page loops below pass with nothing checked.
TEST(SitePages, TheSiteHasPages) { EXPECT_GE(sitePages().size(), 7u); }

TEST(SitePages, EveryLinkedPageExists) {
  // Addresses below the home address that the report footer and the main window open.
  const std::vector<std::string> linked = {
      "index.htm",
      "missions.htm",
      "comments/comments.htm",
      "feedback.htm",
      "missions/etc/IcarttDataFormat.htm",
      "missions/etc/wTarvik.htm",
      "cgi-bin/tarvik.htm",
      "missions/etc/TarvikBrowser.htm",
  };
  for (const auto& page : linked) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(fs::is_regular_file(siteDir() / page));
  }
  // The ASSERT proves the feedback address starts with the home address and a slash before substr
  // cuts that prefix off: for a home address H and a feedback address H/x.htm, substr(H.size() +
  // 1) leaves x.htm, which must be a file in the site.
  const std::string feedback = tarvik::site::kFeedbackAddress;
  const std::string home = tarvik::site::kHomeAddress;
  ASSERT_EQ(feedback.rfind(home + "/", 0), 0u) << "the feedback form lies under the home address";
  EXPECT_TRUE(fs::is_regular_file(siteDir() / feedback.substr(home.size() + 1)));
}

TEST(SitePages, TimeIntervalAnchorExists) {
  const auto anchors = anchorsOf(siteDir() / "missions/etc/IcarttDataFormat.htm");
  EXPECT_EQ(anchors.count("5b1"), 1u);
}

TEST(SitePages, EveryRelativeLinkResolves) {
  // Maps each linked page to its anchors, so a page is read for anchors once however many
  // fragments point into it.
  std::map<fs::path, std::set<std::string>> anchorCache;
  for (const auto& page : sitePages()) {
    const std::string html = readAll(page);
    for (const auto& link : attributeValues(html, "href")) {
      SCOPED_TRACE(page.string() + " -> " + link);
      ASSERT_FALSE(link.empty());
      // Links with a scheme are passed over here; PagesAreSelfContained allows only mailto among
      // them.
      if (hasScheme(link)) continue;
      ASSERT_NE(link.front(), '/') << "links are relative to the page";
      // With no '#', substr(0, npos) keeps the whole link and the fragment stays empty; "#5b1"
      // gives an empty file part and the fragment 5b1; "a.htm#x" gives a.htm and x.
      const auto hash = link.find('#');
      const std::string file = link.substr(0, hash);
      const std::string fragment = hash == std::string::npos ? "" : link.substr(hash + 1);
      // An empty file part points into the page itself; otherwise the link is joined to the page's
      // folder and lexically_normal folds "etc/../a.htm" into "a.htm".
      const fs::path target = file.empty() ? page : (page.parent_path() / file).lexically_normal();
      ASSERT_TRUE(fs::is_regular_file(target));
      // fs::relative gives a path whose first part is ".." when the target lies outside the site
      // folder, and an empty path when no relative path can be formed; either counts as leaving
      // the site.
      const auto rel = fs::relative(target, siteDir());
      EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << "the link leaves the site";
      if (!fragment.empty()) {
        auto it = anchorCache.find(target);
        if (it == anchorCache.end()) it = anchorCache.emplace(target, anchorsOf(target)).first;
        EXPECT_EQ(it->second.count(fragment), 1u) << "missing anchor " << fragment;
      }
    }
  }
}

TEST(SitePages, PagesAreSelfContained) {
  for (const auto& page : sitePages()) {
    SCOPED_TRACE(page.string());
    const std::string html = readAll(page);
    const std::string low = lower(html);
    // The doctype is checked on the original text because it must open the file byte for byte in
    // this case; the other checks use the lowercased copy so tags and schemes are caught in any
    // case.
    EXPECT_EQ(html.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01", 0), 0u);
    EXPECT_NE(low.find("<title>"), std::string::npos);
    EXPECT_EQ(low.find("<script"), std::string::npos);
    EXPECT_EQ(low.find("javascript:"), std::string::npos);
    EXPECT_EQ(low.find("<link"), std::string::npos);
    EXPECT_EQ(low.find("<iframe"), std::string::npos);
    // No src value may carry a scheme, so every embedded resource comes from inside the site.
    for (const auto& src : attributeValues(html, "src")) {
      EXPECT_FALSE(hasScheme(src)) << "external resource " << src;
    }
    for (const auto& link : attributeValues(html, "href")) {
      if (!hasScheme(link)) continue;
      // The prefix test runs on the lowercased link, so MAILTO: passes as well as mailto:.
      EXPECT_EQ(lower(link).rfind("mailto:", 0), 0u) << "only mail links leave the site: " << link;
    }
  }
}

TEST(SitePages, CommentsPageGivesTheMailAddresses) {
  const std::string html = readAll(siteDir() / "comments/comments.htm");
  // The constants from scan/core/site.h must appear verbatim in the page, so changing a constant
  // means changing the page with it.
  EXPECT_NE(html.find(tarvik::site::kProjectOfficeMail), std::string::npos);
  EXPECT_NE(html.find(tarvik::site::kCuratorMail), std::string::npos);
  EXPECT_NE(html.find(tarvik::site::kCuratorName), std::string::npos);
}

TEST(SitePages, VersionPageNamesTheVersion) {
  const std::string html = readAll(siteDir() / "missions/etc/wTarvik.htm");
  EXPECT_NE(html.find("Ver 2.3.4 (May 21, 2019)"), std::string::npos);
}

TEST(SitePages, WebScannerPageLeadsToTarvikWebAndTarvikScan) {
  const std::string html = readAll(siteDir() / "cgi-bin/tarvik.htm");
  EXPECT_NE(html.find("The web-based Tarvik is <tt>tarvik-web</tt>"), std::string::npos);
  EXPECT_NE(html.find("http://127.0.0.1:8080/"), std::string::npos);
  EXPECT_NE(html.find("<tt>POST /api/scans</tt>"), std::string::npos);
  EXPECT_NE(html.find("tarvik-scan FILE.ict"), std::string::npos);
}

TEST(SitePages, FormatPageGivesTheHeaderLineFormulas) {
  const std::string html = readAll(siteDir() / "missions/etc/IcarttDataFormat.htm");
  // find matches bytes, so each formula must appear with exactly this spacing and case.
  EXPECT_NE(html.find("NH = 14 + NV + NSCOM + NNCOM"), std::string::npos);
  EXPECT_NE(html.find("NH = 18 + NV + NAUXV + NSCOM + NNCOM"), std::string::npos);
}
