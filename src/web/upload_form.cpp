/*
 * Collects one multipart upload form as its parts arrive: beginPart opens each field, partData
 * takes its bytes and finish checks everything once the body has ended. The field 'file' is
 * streamed into a new file in the scan folder through a buffer, while 'interval', 'extra' and
 * 'icartt' are gathered as short strings and turned into ScanChoices in finish. The first refusal
 * is kept as problem_ and message_, decides the HTTP status, and later file bytes are read but
 * dropped.
 */
#include "web/upload_form.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/utf8_text.h"
#include "web/upload_name.h"

namespace tarvik::web {

namespace {

constexpr size_t kBufferSize = 256 * 1024;
constexpr size_t kFieldLimit = 64;  // the longest value of a small field kept

// A value sent by the client, shortened and made valid UTF-8, for a message.
std::string shown(const std::string& value) {
  // A 50-character value is shown as its first 40 characters plus "...".
  std::string v = value.size() > 40 ? value.substr(0, 40) + "..." : value;
  return cli::utf8Text(v);
}

}  // namespace

UploadForm::UploadForm(std::string folder, uint64_t maxFileBytes, std::function<bool()> stopping)
    : folder_(std::move(folder)),
      maxFileBytes_(maxFileBytes),
      stopping_(std::move(stopping)),
      started_(std::chrono::steady_clock::now()) {}

UploadForm::~UploadForm() {
  if (fd_ >= 0) ::close(fd_);
}

void UploadForm::refuse(Problem p, std::string message) {
  // Clearing the buffer keeps bytes buffered before a refusal from being written.
  if (problem_ != Problem::None) return;  // the first reason is the one given
  problem_ = p;
  message_ = std::move(message);
  buffer_.clear();
}

int UploadForm::httpStatus() const {
  switch (problem_) {
    case Problem::None:
      // 202: the upload was accepted.
      return 202;
    case Problem::BadRequest:
      return 400;
    case Problem::TooLarge:
      return 413;
    case Problem::TooSlow:
      return 408;
    case Problem::Storage:
      return 507;
    case Problem::Stopping:
      return 503;
  }
  return 400;
}

bool UploadForm::beginPart(const std::string& field, const std::string& fileName) {
  // A new part first writes out what the file part left in the buffer.
  if (part_ == Part::File && !flush()) return false;
  part_ = Part::Ignored;
  if (field == "file") {
    if (fileSeen_) {
      refuse(Problem::BadRequest, "send one file per scan (the form holds more than one field 'file')");
      return true;  // the rest is read and dropped, so that the client gets the answer
    }
    fileSeen_ = true;
    std::string why;
    name_ = uploadName(fileName, why);
    if (name_.empty()) {
      refuse(Problem::BadRequest, why);
      return true;
    }
    // After an earlier refusal no file is created.
    if (problem_ != Problem::None) return true;
    const std::string path = folder_ + "/" + name_;
    // O_EXCL fails when the name already exists and O_NOFOLLOW refuses a final symlink, so the
    // upload only ever writes a file it has just created, with mode 0600.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      refuse(Problem::Storage, std::string("the server could not store the file: ") + std::strerror(errno));
      // A storage failure returns false, which, unlike the bad-request cases, stops the body from
      // being read further.
      return false;
    }
    buffer_.reserve(kBufferSize);
    part_ = Part::File;
  } else if (field == "interval") {
    part_ = Part::Interval;
    interval_.clear();
    intervalSeen_ = true;
  } else if (field == "extra") {
    part_ = Part::Extra;
    extra_.clear();
    extraSeen_ = true;
  } else if (field == "icartt") {
    part_ = Part::Icartt;
    icartt_.clear();
    icarttSeen_ = true;
  }
  return true;
}

bool UploadForm::partData(const char* data, size_t size) {
  // Every body byte counts toward the rate check, including those of ignored fields.
  bodyBytes_ += size;
  if (stopping_ && stopping_()) {
    refuse(Problem::Stopping, "the server is stopping");
    return false;
  }
  const auto elapsed = std::chrono::steady_clock::now() - started_;
  if (elapsed > kGraceTime) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    // After kGraceTime the average must keep up: at 30 whole seconds, the body must total at least
    // 30 times kMinimumRate bytes.
    if (bodyBytes_ < kMinimumRate * static_cast<uint64_t>(seconds)) {
      refuse(Problem::TooSlow, "the upload came too slowly");
      return false;
    }
  }
  std::string* field = nullptr;
  switch (part_) {
    case Part::File:
      // After a refusal the file bytes are still read, so the client gets the answer, but are not
      // stored.
      if (problem_ != Problem::None) return true;
      fileBytes_ += size;
      // With a 10 MiB limit, the chunk that takes fileBytes_ past 10485760 is refused before it is
      // buffered; the message rounds the limit down to whole MiB.
      if (fileBytes_ > maxFileBytes_) {
        refuse(Problem::TooLarge,
               "the file is larger than the limit of " + std::to_string(maxFileBytes_ / (1024 * 1024)) + " MiB");
        return false;
      }
      buffer_.append(data, size);
      // The buffer is written out whenever it reaches 256 KiB.
      return buffer_.size() < kBufferSize || flush();
    case Part::Interval:
      field = &interval_;
      break;
    case Part::Extra:
      field = &extra_;
      break;
    case Part::Icartt:
      field = &icartt_;
      break;
    case Part::None:
    case Part::Ignored:
      return true;
  }
  // A value that grows past 64 bytes keeps only its first 64 and gains "...", so finish cannot
  // match it to a valid choice and refuses it.
  if (field->size() + size > kFieldLimit) {
    field->append(data, kFieldLimit - field->size() < size ? kFieldLimit - field->size() : size);
    *field += "...";
    return true;
  }
  field->append(data, size);
  return true;
}

bool UploadForm::flush() {
  size_t done = 0;
  while (fd_ >= 0 && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      refuse(Problem::Storage, std::string("the server could not store the file: ") + std::strerror(errno));
      return false;
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool UploadForm::finish() {
  // Writes what is left in the buffer when the body ends inside the file part.
  if (problem_ == Problem::None && part_ == Part::File) flush();
  if (fd_ >= 0) {
    // A failing close is a storage problem only when nothing was refused before.
    if (::close(fd_) != 0 && problem_ == Problem::None)
      refuse(Problem::Storage, std::string("the server could not store the file: ") + std::strerror(errno));
    fd_ = -1;
  }
  if (problem_ != Problem::None) return false;
  // The file field is required; absent small fields keep the defaults of ScanChoices.
  if (!fileSeen_) {
    refuse(Problem::BadRequest, "no file was sent: the form needs the field 'file' with the file to scan");
    return false;
  }
  if (intervalSeen_) {
    // Values must match exactly, so "Constant" or "constant " is refused.
    if (interval_ == "start-stop-mid")
      choices_.interval = StartStopMid;
    else if (interval_ == "constant")
      choices_.interval = ConstantEqual;
    else
      refuse(Problem::BadRequest,
             "unknown value '" + shown(interval_) + "' of the field 'interval': start-stop-mid or constant");
  }
  if (extraSeen_) {
    if (extra_ == "1")
      choices_.extraIntervals = true;
    else if (extra_ == "0")
      choices_.extraIntervals = false;
    else
      refuse(Problem::BadRequest, "unknown value '" + shown(extra_) + "' of the field 'extra': 1 or 0");
  }
  if (icarttSeen_) {
    if (icartt_ == "1.1")
      choices_.icartt = IcarttVersion::V1_1;
    else if (icartt_ == "2.0")
      choices_.icartt = IcarttVersion::V2_0;
    else
      refuse(Problem::BadRequest, "unknown value '" + shown(icartt_) + "' of the field 'icartt': 1.1 or 2.0");
  }
  // With several bad fields, the message names the first one, since refuse keeps its first reason.
  return problem_ == Problem::None;
}

}  // namespace tarvik::web
