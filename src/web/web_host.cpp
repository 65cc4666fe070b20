/*
 * Relays a scan's messages and progress to the web scan's shared state, taking the folder's path
 * out of messages.
 */
#include "web/web_host.h"

#include "scan/core/scan_context.h"

namespace tarvik::web {

void WebHost::showMessage(const std::string& caption, const std::string& text) {
  std::string shown = text;
  const std::string prefix = folder_ + "/";
  // The search restarts at the same place after each erase, because the erase moves the following
  // text to there.
  for (size_t at = shown.find(prefix); at != std::string::npos; at = shown.find(prefix, at))
    shown.erase(at, prefix.size());
  messages_.push_back({caption, shown});
}

void WebHost::updateProgress(ScanContext& ctx, int64_t current, int64_t total, int mode) {
  if (abort_.load(std::memory_order_relaxed)) ctx.run.abortRequested = true;
  if (mode == 0 || total <= 0) {
    percent_.store(0, std::memory_order_relaxed);
    return;
  }
  // Current 3 of total 8 gives 37; the clamp keeps the result within 0 to 100.
  int64_t p = current * 100 / total;
  if (p < 0) p = 0;
  if (p > 100) p = 100;
  percent_.store(static_cast<int>(p), std::memory_order_relaxed);
}

}  // namespace tarvik::web
