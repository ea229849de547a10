#include "present/band_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vyr::present {
namespace {

struct Tally {
  std::vector<std::atomic<int>> runs;
  std::atomic<int> bad_worker{0};
  int workers = 0;
  explicit Tally(int n, int w) : runs(static_cast<std::size_t>(n)), workers(w) {}
};

void count(void* context, int index, int worker) {
  auto* t = static_cast<Tally*>(context);
  t->runs[static_cast<std::size_t>(index)].fetch_add(1);
  if (worker < 0 || worker >= t->workers) t->bad_worker.fetch_add(1);
}

// Every index of every batch runs exactly once, on a worker of the pool,
// for more, fewer and as many tasks as threads, batch after batch; a batch
// of fewer tasks than threads runs on that many workers only.
TEST(BandPool, RunsEachTaskOncePerBatch) {
  for (const int threads : {1, 3, 8}) {
    BandPool pool(threads);
    EXPECT_EQ(pool.size(), threads);
    for (const int n : {0, 1, 2, 8, 57}) {
      for (int batch = 0; batch < 20; ++batch) {
        Tally t(n, std::min(n, threads));
        pool.run(n, &count, &t);
        for (int i = 0; i < n; ++i) ASSERT_EQ(t.runs[static_cast<std::size_t>(i)].load(), 1) << threads << " " << n;
        EXPECT_EQ(t.bad_worker.load(), 0);
      }
    }
  }
  EXPECT_GE(BandPool::machine_threads(8), 1);
  EXPECT_LE(BandPool::machine_threads(8), 8);
}


// A throwing task, on the calling thread or a worker: run waits for every
// task in flight before it rethrows, and the pool takes the next batch.
struct Throwing {
  int throw_at = 0;
  std::atomic<int> running{0};
  std::atomic<int> started{0};
};

void throw_or_linger(void* context, int index, int) {
  auto* t = static_cast<Throwing*>(context);
  t->started.fetch_add(1);
  t->running.fetch_add(1);
  if (index == t->throw_at) {
    t->running.fetch_sub(1);
    throw std::runtime_error("band " + std::to_string(index));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  t->running.fetch_sub(1);
}

TEST(BandPool, AThrowingTaskIsRethrownAfterEveryWorkerLeftTheBatch) {
  BandPool pool(4);
  for (const int throw_at : {0, 1, 2, 3, 11}) {
    SCOPED_TRACE(throw_at);
    Throwing t;
    t.throw_at = throw_at;
    try {
      pool.run(12, &throw_or_linger, &t);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "band " + std::to_string(throw_at));
    }
    EXPECT_EQ(t.running.load(), 0);
    Tally after(9, 4);
    pool.run(9, &count, &after);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(after.runs[static_cast<std::size_t>(i)].load(), 1);
  }
}

}  // namespace
}  // namespace vyr::present
