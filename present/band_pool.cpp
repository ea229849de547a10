#include "present/band_pool.h"

#include <algorithm>

namespace vyr::present {

BandPool::BandPool(int threads) {
  const int extra = std::max(0, threads - 1);
  slots_.reserve(static_cast<std::size_t>(extra));
  for (int w = 1; w <= extra; ++w) slots_.push_back(std::make_unique<Slot>());
  workers_.reserve(static_cast<std::size_t>(extra));
  for (int w = 1; w <= extra; ++w) workers_.emplace_back([this, w] { work(w); });
}

BandPool::~BandPool() {
  stop_.store(true, std::memory_order_relaxed);
  for (const auto& slot : slots_) slot->go.release();
  for (std::thread& t : workers_) t.join();
}

int BandPool::machine_threads(int cap) {
  // Asked once: the count is read from the system's files, every frame
  // would pay for the reads.
  static const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(n == 0 ? 1 : n), 1, std::max(1, cap));
}

void BandPool::drain(int worker) {
  for (;;) {
    const int i = next_.fetch_add(1, std::memory_order_relaxed);
    if (i >= count_) return;
    task_(context_, i, worker);
  }
}

void BandPool::drain_catching(int worker) {
  try {
    drain(worker);
  } catch (...) {
    next_.store(count_, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!error_) error_ = std::current_exception();
  }
}

void BandPool::work(int worker) {
  Slot& slot = *slots_[static_cast<std::size_t>(worker - 1)];
  for (;;) {
    slot.go.acquire();
    if (stop_.load(std::memory_order_relaxed)) return;
    // In through the door unless the batch closed before this worker came.
    std::uint32_t d = door_.load(std::memory_order_relaxed);
    do {
      if ((d & kClosed) != 0) break;
    } while (!door_.compare_exchange_weak(d, d + 1, std::memory_order_acquire, std::memory_order_relaxed));
    if ((d & kClosed) != 0) continue;
    // A wake-up left over from an earlier batch does not count for this one.
    if (worker <= wake_) drain_catching(worker);
    if (door_.fetch_sub(1, std::memory_order_acq_rel) == (kClosed | 1u)) done_.release();
  }
}

void BandPool::run(int count, Task task, void* context) {
  if (count <= 0) return;
  const int wake = std::min(count - 1, static_cast<int>(workers_.size()));
  if (wake == 0) {
    for (int i = 0; i < count; ++i) task(context, i, 0);
    return;
  }
  task_ = task;
  context_ = context;
  count_ = count;
  wake_ = wake;
  next_.store(0, std::memory_order_relaxed);
  door_.store(0, std::memory_order_release);
  for (int w = 0; w < wake; ++w) slots_[static_cast<std::size_t>(w)]->go.release();
  drain_catching(0);
  // Close the door; wait for whoever is inside.
  if ((door_.fetch_or(kClosed, std::memory_order_acq_rel) & ~kClosed) != 0) done_.acquire();
  std::unique_lock<std::mutex> lock(mutex_);
  if (error_) {
    std::exception_ptr error = std::move(error_);
    error_ = nullptr;
    lock.unlock();
    std::rethrow_exception(error);
  }
}

}  // namespace vyr::present
