// The scans of the web scanner: a folder per scan under the data folder, a bounded queue, a pool of
// worker threads (each scan with its own ScanContext), the removal of finished scans after the keep
// time, and a clean stop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scan/core/outcome.h"
#include "scan/core/scan_context.h"

namespace tarvik::web {

// What the uploader chose for the scan.
struct ScanChoices {
  TimeIntervalType interval = StartStopMid;
  bool extraIntervals = false;
  IcarttVersion icartt = IcarttVersion::V1_1;
};

enum class ScanState { Queued, Running, Done };
const char* scanStateName(ScanState state);  // "queued", "running", "done"

// Why an upload is refused while every place of the queue is taken.
inline constexpr const char* kQueueFullMessage = "the server is busy: every place in its queue is taken";

// A scan as the API shows it at one moment.
struct ScanView {
  ScanState state = ScanState::Queued;
  int percent = 0;                  // while running: how far the data phase has come
  std::string name;                 // the uploaded name
  // When done: the scan's object, as tarvik-scan --json writes it (shared, not copied, by every view).
  std::shared_ptr<const nlohmann::ordered_json> result;
  std::string reportPath;           // when done and a report was written
  std::string repairedPath;         // when done and the line ends of the upload were repaired
};

struct ServiceSettings {
  std::string dataDir;                  // an existing folder
  int workers = 1;                      // scans at once
  int maxQueue = 64;                    // uploads in progress and scans waiting, together
  std::chrono::milliseconds keep{std::chrono::minutes(60)};  // a finished scan's lifetime
};

class ScanService {
 public:
  explicit ScanService(ServiceSettings settings);
  ~ScanService();
  ScanService(const ScanService&) = delete;
  ScanService& operator=(const ScanService&) = delete;

  // The place of one upload: a new ID and its empty folder. It holds a place in the queue until it
  // is submitted; dropped unsubmitted, its folder is removed.
  class Upload {
   public:
    ~Upload();
    const std::string& id() const { return id_; }
    const std::string& folder() const { return folder_; }

   private:
    friend class ScanService;
    Upload(ScanService& service, std::string id, std::string folder)
        : service_(service), id_(std::move(id)), folder_(std::move(folder)) {}
    ScanService& service_;
    std::string id_, folder_;
    bool submitted_ = false;
  };

  // Starts the workers and the sweeper (the constructor does not, so that a test can set hooks).
  void start();
  // A new upload, or null with the reason (the queue is full, the service is stopping, or the
  // folder could not be made) and whether trying again later may succeed.
  std::unique_ptr<Upload> beginUpload(std::string& why, bool& busy);
  // Queues the scan of the file name in the upload's folder; false when the service is stopping.
  bool submit(std::unique_ptr<Upload> upload, const std::string& name, const ScanChoices& choices);
  std::optional<ScanView> view(const std::string& id) const;
  // Removes a scan and every file of it; a running scan is aborted first. False: no such scan.
  bool remove(const std::string& id);
  // Removes the finished scans older than the keep time, and the scan folders under the data
  // folder that no scan of this service owns and that are older than the keep time (left by a
  // server that was killed).
  void sweep();
  // Refuses new uploads and aborts the running scans, without waiting (safe from any thread).
  void requestStop();
  // Aborts the running scans, drops the queued ones, waits for the workers and removes every
  // folder the service made. Idempotent.
  void stop();
  // Whether a new upload would be refused now for want of a place in the queue.
  bool busy() const;
  bool stopping() const { return stopping_.load(); }

  // Called by a worker with a scan's ID when it takes the scan, before scanning it (tests use it to
  // hold workers busy).
  std::function<void(const std::string&)> onScanStart;

 private:
  struct Job {
    std::string id, folder, name;
    ScanChoices choices;
    ScanState state = ScanState::Queued;
    std::atomic<int> percent{0};
    std::atomic<bool> abort{false};
    std::shared_ptr<const nlohmann::ordered_json> result;
    std::string reportPath, repairedPath;
    std::chrono::steady_clock::time_point finished{};
    bool removeWhenDone = false;
  };

  void workerLoop();
  void sweeperLoop();
  void runJob(Job& job);
  void dropUpload(Upload& upload);
  // Whether every place of the queue is taken; called with the mutex held.
  bool queueFull() const;

  ServiceSettings settings_;
  mutable std::mutex mutex_;
  std::condition_variable workAvailable_, jobDone_, sweepWake_;
  std::map<std::string, std::shared_ptr<Job>> jobs_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::set<std::string> uploads_;  // IDs of uploads in progress
  std::vector<std::thread> workers_;
  std::thread sweeper_;
  std::atomic<bool> stopping_{false};
  bool stopped_ = false;
};

// Removes a folder and everything in it, links not followed; errors are ignored.
void removeFolder(const std::string& folder);

}  // namespace tarvik::web
