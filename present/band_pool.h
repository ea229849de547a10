#pragma once
// A small fixed pool of threads that runs one batch of numbered tasks at a
// time (the bands of a frame): made once, it allocates nothing per batch.
// The calling thread takes part, so a pool of n threads starts n - 1.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <semaphore>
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
  // Only as many workers as the batch can use are woken (count - 1 beside
  // the calling thread). The calling thread takes tasks too, and once none
  // is left it waits only for the workers that have joined the batch: a
  // worker the system has not scheduled by then finds the batch closed and
  // does nothing, so a busy machine costs a batch no more than running it
  // alone. A task that throws stops the handing out of further indices;
  // run still waits for every worker in the batch to leave it (the context
  // outlives them all), then rethrows the first exception on the calling
  // thread.
  void run(int count, Task task, void* context);

  // The default thread count: the machine's, at most `cap`, at least 1.
  static int machine_threads(int cap);

 private:
  void work(int worker);
  void drain(int worker);
  void drain_catching(int worker);

  // A worker's wake-ups: one per batch that wants it, taken even when it
  // comes too late for that batch.
  struct Slot {
    std::counting_semaphore<> go{0};
  };
  std::vector<std::unique_ptr<Slot>> slots_;  // per worker 1 .. size() - 1
  std::vector<std::thread> workers_;
  // The batch's door: kClosed while no batch takes workers, else the
  // number of workers inside. The last to leave a closed batch releases
  // done_.
  static constexpr std::uint32_t kClosed = 0x80000000u;
  std::atomic<std::uint32_t> door_{kClosed};
  std::binary_semaphore done_{0};
  std::atomic<bool> stop_{false};
  // Set before the door opens, read by the workers inside.
  Task task_ = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  int wake_ = 0;  // workers 1 .. wake_ take part
  std::atomic<int> next_{0};
  std::mutex mutex_;
  std::exception_ptr error_;  // the batch's first exception; guarded by mutex_
};

}  // namespace vyr::present
