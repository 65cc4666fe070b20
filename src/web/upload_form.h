// The form of one upload, read part by part as it arrives: the file is written to the scan's folder
// as its bytes come (never held whole in memory), the small fields are kept, and every rule of the
// form is checked.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "web/scan_service.h"

namespace tarvik::web {

class UploadForm {
 public:
  // Why an upload is refused; each maps to one HTTP status.
  enum class Problem {
    None,
    BadRequest,  // 400: no file, two files, an unusable name, an unknown field value
    TooLarge,    // 413: the file is larger than the limit
    TooSlow,     // 408: the upload came too slowly
    Storage,     // 507: the file could not be written
    Stopping,    // 503: the server is stopping
  };

  // folder: the scan's (empty) folder; maxFileBytes: the largest file accepted; stopping: asked as
  // the data comes, so that a stopping server ends the upload.
  UploadForm(std::string folder, uint64_t maxFileBytes, std::function<bool()> stopping);
  ~UploadForm();
  UploadForm(const UploadForm&) = delete;
  UploadForm& operator=(const UploadForm&) = delete;

  // A part begins: its field name and its file name (empty for a plain field). False stops the
  // reading of the request.
  bool beginPart(const std::string& field, const std::string& fileName);
  // Bytes of the current part. False stops the reading of the request.
  bool partData(const char* data, size_t size);
  // The request has been read whole: writes the rest of the file and checks the fields. False
  // when the upload is refused.
  bool finish();

  Problem problem() const { return problem_; }
  const std::string& message() const { return message_; }
  int httpStatus() const;
  const std::string& name() const { return name_; }  // the name the file was stored under
  const ScanChoices& choices() const { return choices_; }
  uint64_t fileBytes() const { return fileBytes_; }

  // An upload that brings less than kMinimumRate bytes a second on average, once kGraceTime has
  // passed, is ended as too slow: it would hold a connection for hours.
  static constexpr uint64_t kMinimumRate = 1024;
  static constexpr std::chrono::seconds kGraceTime{60};

 private:
  enum class Part { None, File, Interval, Extra, Icartt, Ignored };
  void refuse(Problem p, std::string message);
  bool flush();

  std::string folder_;
  uint64_t maxFileBytes_;
  std::function<bool()> stopping_;
  std::chrono::steady_clock::time_point started_;
  Problem problem_ = Problem::None;
  std::string message_;
  Part part_ = Part::None;
  bool fileSeen_ = false;
  int fd_ = -1;
  std::string name_;
  std::string buffer_;
  uint64_t fileBytes_ = 0, bodyBytes_ = 0;
  std::string interval_, extra_, icartt_;
  bool intervalSeen_ = false, extraSeen_ = false, icarttSeen_ = false;
  ScanChoices choices_;
};

}  // namespace tarvik::web
