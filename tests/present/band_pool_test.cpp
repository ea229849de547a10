#include "present/band_pool.h"

#include <gtest/gtest.h>

#include <atomic>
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
// for more, fewer and as many tasks as threads, batch after batch.
TEST(BandPool, RunsEachTaskOncePerBatch) {
  for (const int threads : {1, 3, 8}) {
    BandPool pool(threads);
    EXPECT_EQ(pool.size(), threads);
    for (const int n : {0, 1, 2, 8, 57}) {
      for (int batch = 0; batch < 20; ++batch) {
        Tally t(n, threads);
        pool.run(n, &count, &t);
        for (int i = 0; i < n; ++i) ASSERT_EQ(t.runs[static_cast<std::size_t>(i)].load(), 1) << threads << " " << n;
        EXPECT_EQ(t.bad_worker.load(), 0);
      }
    }
  }
  EXPECT_GE(BandPool::machine_threads(8), 1);
  EXPECT_LE(BandPool::machine_threads(8), 8);
}

}  // namespace
}  // namespace vyr::present
