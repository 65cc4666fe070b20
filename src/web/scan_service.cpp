/*
 * Runs uploaded files through the scanner on a pool of worker threads, each scan in its own folder
 * named by its ID under the data folder. beginUpload reserves an ID, a folder and a queue place;
 * submit turns that into a Job held in jobs_ and queue_, and workerLoop takes it, runs it through
 * runJob and marks it Done. One mutex guards the maps, the queue and each job's state and results,
 * while three condition variables wake the workers, a waiting remove and the sweeper. Nothing runs
 * until start is called; stop joins the threads and deletes every folder still known.
 */
#include "web/scan_service.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

#include "cli/json_lines.h"
#include "scan/run/scan_run.h"
#include "web/scan_id.h"
#include "web/web_host.h"

namespace tarvik::web {

namespace fs = std::filesystem;

const char* scanStateName(ScanState state) {
  switch (state) {
    case ScanState::Queued:
      return "queued";
    case ScanState::Running:
      return "running";
    case ScanState::Done:
      return "done";
  }
  // Reached only for a value outside the three enumerators, which the switch cannot rule out.
  return "done";
}

void removeFolder(const std::string& folder) {
  std::error_code ec;
  // Errors go into ec, so a folder already gone or one that cannot be deleted is passed over
  // silently.
  fs::remove_all(folder, ec);
}

ScanService::ScanService(ServiceSettings settings) : settings_(std::move(settings)) {
  // Zero or negative settings are raised to 1, so at least one worker runs and at least one upload
  // can be admitted.
  if (settings_.workers < 1) settings_.workers = 1;
  if (settings_.maxQueue < 1) settings_.maxQueue = 1;
}

ScanService::~ScanService() { stop(); }

ScanService::Upload::~Upload() {
  // An upload that never reaches a successful submit, including one refused because the service is
  // stopping, gives back its queue place and folder here.
  if (!submitted_) service_.dropUpload(*this);
}

void ScanService::start() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second call, or a call after stop, starts no threads.
  if (!workers_.empty() || stopped_) return;
  for (int i = 0; i < settings_.workers; ++i) workers_.emplace_back([this] { workerLoop(); });
  sweeper_ = std::thread([this] { sweeperLoop(); });
}

std::unique_ptr<ScanService::Upload> ScanService::beginUpload(std::string& why, bool& busy) {
  busy = false;
  std::string id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_.load()) {
      why = "the server is stopping";
      // Both refusals set busy, telling the caller that trying again later may succeed; the folder
      // errors below leave it false.
      busy = true;
      return nullptr;
    }
    if (queueFull()) {
      why = kQueueFullMessage;
      busy = true;
      return nullptr;
    }
    // 128 random bits do not repeat; a folder that exists all the same is never reused.
    for (int attempt = 0; attempt < 4 && id.empty(); ++attempt) {
      std::string candidate = newScanId();
      if (jobs_.count(candidate) || uploads_.count(candidate)) continue;
      const std::string folder = settings_.dataDir + "/" + candidate;
      if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno == EEXIST) continue;
        why = std::string("the server could not make a folder for the upload: ") + std::strerror(errno);
        return nullptr;
      }
      id = candidate;
    }
    if (id.empty()) {
      why = "the server could not make a folder for the upload";
      return nullptr;
    }
    // Listing the ID in uploads_ counts it against maxQueue until submit or dropUpload removes it.
    uploads_.insert(id);
  }
  // The Upload constructor is private to ScanService, hence new rather than make_unique.
  return std::unique_ptr<Upload>(new Upload(*this, id, settings_.dataDir + "/" + id));
}

void ScanService::dropUpload(Upload& upload) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    uploads_.erase(upload.id_);
  }
  // The folder is deleted after the lock is released.
  removeFolder(upload.folder_);
}

bool ScanService::submit(std::unique_ptr<Upload> upload, const std::string& name, const ScanChoices& choices) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_.load()) return false;  // the upload's destructor removes its folder
  auto job = std::make_shared<Job>();
  job->id = upload->id_;
  job->folder = upload->folder_;
  job->name = name;
  job->choices = choices;
  // The ID moves from uploads_ to queue_ in one locked step, so it keeps exactly one place in the
  // count queueFull checks.
  jobs_[job->id] = job;
  queue_.push_back(job);
  uploads_.erase(job->id);
  // Marking it submitted stops the Upload destructor from deleting the folder the job now owns.
  upload->submitted_ = true;
  workAvailable_.notify_one();
  return true;
}

std::optional<ScanView> ScanService::view(const std::string& id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = jobs_.find(id);
  if (it == jobs_.end()) return std::nullopt;
  const Job& job = *it->second;
  ScanView v;
  v.state = job.state;
  v.percent = job.percent.load();
  v.name = job.name;
  // Results are copied only once the state is Done; runJob stores them under the mutex before the
  // worker sets Done.
  if (job.state == ScanState::Done) {
    v.result = job.result;
    v.reportPath = job.reportPath;
    v.repairedPath = job.repairedPath;
  }
  return v;
}

bool ScanService::remove(const std::string& id) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto it = jobs_.find(id);
  if (it == jobs_.end()) return false;
  std::shared_ptr<Job> job = it->second;
  if (job->state == ScanState::Queued) {
    for (auto q = queue_.begin(); q != queue_.end(); ++q)
      if (*q == job) {
        // Taken out of queue_, the job can no longer be picked up by a worker.
        queue_.erase(q);
        break;
      }
  } else if (job->state == ScanState::Running) {
    // The scan sees the abort at its next progress call; its files are removed once it has let
    // them go. A scan that takes long to get there removes them itself when it ends.
    job->abort.store(true);
    // The wait releases the mutex for up to 60 seconds while the worker finishes. On timeout the
    // job leaves jobs_ but keeps removeWhenDone, so the worker deletes the folder once runJob
    // returns, since the scan may still be using it.
    if (!jobDone_.wait_for(lock, std::chrono::seconds(60), [&] { return job->state == ScanState::Done; })) {
      job->removeWhenDone = true;
      jobs_.erase(id);
      return true;
    }
  }
  jobs_.erase(id);
  lock.unlock();
  // The local shared_ptr keeps the job, and its folder name, alive after it leaves jobs_.
  removeFolder(job->folder);
  return true;
}

void ScanService::workerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Stopping is checked before the queue, so after requestStop a worker exits even with scans
      // still queued; stop deletes their folders.
      workAvailable_.wait(lock, [&] { return stopping_.load() || !queue_.empty(); });
      if (stopping_.load()) return;
      job = queue_.front();
      queue_.pop_front();
      // Running is set under the lock, so remove either still finds the job in queue_ or sees
      // Running and aborts it.
      job->state = ScanState::Running;
    }
    if (onScanStart) onScanStart(job->id);
    runJob(*job);
    bool removeNow = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job->state = ScanState::Done;
      job->finished = std::chrono::steady_clock::now();
      // removeWhenDone is read under the same lock remove used to set it, so a timeout during the
      // scan is not missed.
      removeNow = job->removeWhenDone;
    }
    // Wakes any remove waiting on this job.
    jobDone_.notify_all();
    if (removeNow) removeFolder(job->folder);
  }
}

// Runs without the mutex; progress and abort reach WebHost through the job's atomics, so view and
// remove can read or set them mid-scan.
void ScanService::runJob(Job& job) {
  const std::string input = job.folder + "/" + job.name;
  WebHost host(job.folder, job.percent, job.abort);
  ScanOutcome outcome;
  try {
    ScanContext ctx;
    ctx.host = &host;
    ctx.run.allowExtraIntervals = job.choices.extraIntervals;
    ctx.settings.icartt = job.choices.icartt;
    ctx.settings.repairInPlace = true;  // the upload is the server's own copy
    outcome = runScan(ctx, input, static_cast<int32_t>(job.choices.interval));
  } catch (const std::exception& e) {
    outcome = ScanOutcome();
    host.showMessage("Exception: Program Error Encountered.", e.what());
  } catch (...) {
    outcome = ScanOutcome();
    host.showMessage("Exception: Program Error Encountered.", job.name);
  }
  cli::MessageBox box{"No Report", "no report was written"};
  // Without a report, the first message the host recorded (or the fixed "No Report" text when
  // there is none) goes into the JSON result.
  if (!host.messages().empty()) box = host.messages().front();
  nlohmann::ordered_json result = cli::scanResultJson(job.name, outcome, outcome.reportWritten() ? nullptr : &box);
  // The report is reached through the scan's address, never through a path of the server.
  if (outcome.reportWritten()) result["report"] = "/scans/" + job.id + "/report";
  auto shared = std::make_shared<const nlohmann::ordered_json>(std::move(result));
  std::lock_guard<std::mutex> lock(mutex_);
  job.result = std::move(shared);
  if (outcome.reportWritten()) job.reportPath = outcome.reportPath;
  if (outcome.repairedInPlace) job.repairedPath = input;
}

void ScanService::sweep() {
  const auto now = std::chrono::steady_clock::now();
  std::vector<std::string> folders;
  std::set<std::string> owned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      const Job& job = *it->second;
      // Finished jobs are judged by steady-clock time since finishing; every other job ID and
      // every upload ID is collected as owned so the folder scan below leaves it.
      if (job.state == ScanState::Done && now - job.finished >= settings_.keep) {
        folders.push_back(job.folder);
        it = jobs_.erase(it);
      } else {
        owned.insert(it->first);
        ++it;
      }
    }
    owned.insert(uploads_.begin(), uploads_.end());
  }
  for (const std::string& f : folders) removeFolder(f);
  // Folders of scans this service does not know, by the time of their last change.
  std::error_code ec;
  // Unknown folders have no finish time, so their last change stands in: with keep at 60 minutes,
  // a folder changed 61 minutes ago is deleted and one changed 59 minutes ago stays.
  const auto cutoff = fs::file_time_type::clock::now() - settings_.keep;
  // An error while reading the data folder ends the scan of it quietly.
  for (fs::directory_iterator it(settings_.dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isScanId(name) || owned.count(name)) continue;
    std::error_code e2;
    // Only real directories named like a scan ID are deleted; symlinks and other files are
    // skipped.
    if (!it->is_directory(e2) || it->is_symlink(e2)) continue;
    const auto changed = fs::last_write_time(it->path(), e2);
    if (!e2 && changed < cutoff) removeFolder(it->path().string());
  }
}

void ScanService::sweeperLoop() {
  // A finished scan lives at least the keep time and at most about a tenth of it longer.
  auto interval = settings_.keep / 10;
  if (interval < std::chrono::milliseconds(100)) interval = std::chrono::milliseconds(100);
  if (interval > std::chrono::seconds(60)) interval = std::chrono::seconds(60);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // wait_for returns true only when stopping is set; a timeout falls through to a sweep.
      if (sweepWake_.wait_for(lock, interval, [&] { return stopping_.load(); })) return;
    }
    sweep();
  }
}

bool ScanService::queueFull() const {
  // Counts uploads in progress and waiting scans, not running ones: with maxQueue 64, 63 queued
  // plus one uploading refuses the next beginUpload.
  return static_cast<int64_t>(uploads_.size() + queue_.size()) >= settings_.maxQueue;
}

bool ScanService::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_.load() || queueFull();
}

void ScanService::requestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_.store(true);
    // Every job gets the abort flag, so running scans end at their next progress call.
    for (auto& [id, job] : jobs_) job->abort.store(true);
  }
  workAvailable_.notify_all();
  sweepWake_.notify_all();
}

void ScanService::stop() {
  requestStop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // requestStop runs on every call, but only the first call joins the threads and deletes
    // folders.
    if (stopped_) return;
    stopped_ = true;
  }
  // The joins run without the lock, since a worker needs the mutex to finish its job.
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  if (sweeper_.joinable()) sweeper_.join();
  std::vector<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, job] : jobs_) folders.push_back(job->folder);
    jobs_.clear();
    queue_.clear();
  }
  for (const std::string& f : folders) removeFolder(f);
}

}  // namespace tarvik::web
