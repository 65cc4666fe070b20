// The scan host of a web scan: message boxes are kept for the scan's JSON, the data phase's
// progress becomes the scan's percent, and a DELETE or a stopping server aborts the scan.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "cli/message_box.h"
#include "scan/core/scan_host.h"

namespace tarvik::web {

class WebHost : public ScanHost {
 public:
  // folder: the scan's folder, which no message may show (its path is the server's own);
  // percent and abort belong to the scan and outlive the host.
  WebHost(std::string folder, std::atomic<int>& percent, const std::atomic<bool>& abort)
      : folder_(std::move(folder)), percent_(percent), abort_(abort) {}

  // Keeps the box, with the folder's path taken out of its text (a path in the folder becomes the
  // name of the file).
  void showMessage(const std::string& caption, const std::string& text) override;
  void updateProgress(ScanContext& ctx, int64_t current, int64_t total, int mode) override;

  const std::vector<cli::MessageBox>& messages() const { return messages_; }

 private:
  std::string folder_;
  std::atomic<int>& percent_;
  const std::atomic<bool>& abort_;
  std::vector<cli::MessageBox> messages_;
};

}  // namespace tarvik::web
