#pragma once
// A reader of command-log files for the tests: the header, and each record
// split into its time, command, alternative and payload bytes. The payload
// sizes come from the file format's own table, not from the writer.
#include <cstdint>
#include <optional>
#include <vector>

namespace vyr::test {

struct VyrlRecord {
  std::uint64_t time = 0;
  std::uint16_t cmd = 0;
  std::uint8_t alternative = 0;
  std::vector<std::uint8_t> payload;
};

struct VyrlFile {
  std::uint32_t version = 0;
  std::uint64_t start_fingerprint = 0;
  std::vector<VyrlRecord> records;
};

// The file, or nothing when its magic, a count or a record is wrong or the
// bytes do not end exactly after the last record.
std::optional<VyrlFile> read_vyrl(const std::vector<std::uint8_t>& bytes);

}  // namespace vyr::test
