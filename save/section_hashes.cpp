/*
 * Serialises the world through the normal save path in capture mode, then cuts the stream at its
 * block marks and hashes the pieces. A scope object holds the thread's capture state just while
 * save_world_state runs, so a later save on this thread writes to its file again.
 */
#include "save/section_hashes.h"

#include <algorithm>

#include "core/world/fnv.h"
#include "platform/atomic_file.h"
#include "save/save_stream.h"
#include "save/save_world.h"

namespace vyr::core {
namespace {

// Sets the thread's capture state for one serialisation and clears it again.
class CaptureScope {
 public:
  CaptureScope(std::vector<std::uint8_t>* buffer, std::vector<SaveMark>* marks) {
    SaveMarks& m = save_marks();
    m.capture = true;
    m.buffer = buffer;
    m.marks = marks;
  }
  ~CaptureScope() {
    SaveMarks& m = save_marks();
    m.capture = false;
    m.buffer = nullptr;
    m.marks = nullptr;
  }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;
};

}  // namespace

std::vector<SectionHash> section_hashes(const World& world, const std::string& dump_path) {
  std::vector<std::uint8_t> buffer;
  std::vector<SaveMark> marks;
  {
    CaptureScope scope(&buffer, &marks);
    // The checksum field stays 0 in a capture, so a change in a later block does not alter the
    // header's hash.
    save_world_state(world, "hash", std::string(), nullptr);
  }

  std::vector<SectionHash> out;
  out.reserve(marks.size());
  std::size_t p = 0;
  std::string listing;
  for (const SaveMark& mark : marks) {
    // A mark is the end of its block and the start of the next. Clamping keeps end between p and
    // the stream's length, so end - p cannot wrap.
    const std::size_t end = std::max(p, std::min(mark.second, buffer.size()));
    out.push_back({mark.first, fnv1a_bytes(buffer.data() + p, end - p)});
    listing += mark.first + " " + std::to_string(p) + " " + std::to_string(end) + "\n";
    p = end;
  }

  if (!dump_path.empty()) {
    platform::write_file_atomic(dump_path, buffer);
    platform::write_file_atomic(dump_path + ".marks.txt", listing);
  }
  return out;
}

}  // namespace vyr::core
