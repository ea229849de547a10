#pragma once
// A small fixed pool of threads that runs one batch of numbered tasks at a
// time (the bands of a frame): made once, it allocates nothing per batch.
// The calling thread takes part, so a pool of n threads starts n - 1.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vyr::present {

class BandPool {
 public:
  // task(context, index, worker): worker is 0 for the calling thread and
  // 1 .. size() - 1 for the pool's own; no two tasks of a batch run on one
  // worker at the same time.
  using Task = void (*)(void* context, int index, int worker);

  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int size() const { return static_cast<int>(workers_.size()) + 1; }

  // Runs task for every index in [0, count) and returns once all are done.
  // A task that throws stops the handing out of further indices; run still
  // waits for every worker to leave the batch (the context outlives them
  // all), then rethrows the first exception on the calling thread.
  void run(int count, Task task, void* context);

  // The default thread count: the machine's, at most `cap`, at least 1.
  static int machine_threads(int cap);

 private:
  void work(int worker);
  void drain(int worker);
  void drain_catching(int worker);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  std::uint64_t batch_ = 0;  // guarded by mutex_
  int busy_ = 0;             // workers still in the batch; guarded by mutex_
  bool stop_ = false;        // guarded by mutex_
  Task task_ = nullptr;      // set under mutex_ before a batch starts
  void* context_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  std::exception_ptr error_;  // the batch's first exception; guarded by mutex_
};

}  // namespace vyr::present
