#pragma once
// A FIFO put where a reader expects a file, and a guard for the call under
// test: opening a FIFO for reading waits for a writer, so a reader that opens
// it would hang the test instead of failing it.
#include <filesystem>
#include <functional>

namespace vyr::test {

// Makes a FIFO at path (parent folders created); false when it cannot.
bool make_fifo(const std::filesystem::path& path);

// Runs read, which may open the FIFO at fifo. True when it returned on its
// own within a few seconds; otherwise the FIFO gets a writer, so that read
// returns, and the answer is false.
bool returns_without_a_writer(const std::filesystem::path& fifo, const std::function<void()>& read);

}  // namespace vyr::test
