#pragma once
// The byte level of the "VYRS" save stream: the writer, the bounded reader,
// the 32-bit checksum, the view stored with a save, and the per-thread
// capture state that lets the state hash serialise into memory with the
// block marks recorded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vyr::core {

inline constexpr std::uint32_t kSaveFormatVersion = 161;
inline constexpr char kSaveMagic[4] = {'V', 'Y', 'R', 'S'};
// From this version on the header carries a checksum at offset 8.
inline constexpr std::uint32_t kSaveChecksumVersion = 14;
inline constexpr std::size_t kSaveChecksumOffset = 8;
inline constexpr std::size_t kSaveChecksumStart = 12;

// The version save_world_state writes.
std::uint32_t save_format_version();

// 32-bit FNV-1a (published basis and prime).
inline constexpr std::uint32_t kFnv32Basis = 0x811c9dc5u;
inline constexpr std::uint32_t kFnv32Prime = 16777619u;
std::uint32_t fnv1a32(const std::uint8_t* data, std::size_t size);

// The camera stored with a save.
struct SaveView {
  float x = 0.0f;
  float y = 0.0f;
  float zoom = 1.0f;
  bool set = false;
};

struct Order;

class SaveWriter {
 public:
  void put_u8(std::uint8_t v) { bytes.push_back(v); }
  void put_u16(std::uint16_t v);
  void put_u32(std::uint32_t v);
  void put_u64(std::uint64_t v);
  void put_i16(std::int16_t v) { put_u16(static_cast<std::uint16_t>(v)); }
  void put_i32(std::int32_t v) { put_u32(static_cast<std::uint32_t>(v)); }
  void put_f32(float v);
  void put_bool(bool v) { put_u8(v ? 1 : 0); }
  void put_bytes(const void* data, std::size_t size);
  // A length byte and at most 255 bytes of the text.
  void put_str8(std::string_view text);
  // A u16 length and at most 65535 bytes of the text.
  void put_str16(std::string_view text);
  void put_order(const Order& order);

  std::size_t size() const { return bytes.size(); }

  std::vector<std::uint8_t> bytes;
  bool ok = true;
};

// Reads never run past the end: a short read clears ok and yields zeros,
// and every read after that yields zeros too.
class SaveReader {
 public:
  SaveReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  explicit SaveReader(const std::vector<std::uint8_t>& bytes) : SaveReader(bytes.data(), bytes.size()) {}

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::uint64_t u64();
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  float f32();
  bool bool8() { return u8() != 0; }
  void bytes(void* out, std::size_t size);
  std::string str8();
  // Empty (and not ok) when the stream holds fewer bytes than the length.
  std::string str16();
  Order order();

  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
  const std::uint8_t* data() const { return data_; }

 private:
  bool take(std::size_t n);

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// One recorded block: its name and the stream length after it.
using SaveMark = std::pair<std::string, std::size_t>;

// Per-thread state of the save code.
struct SaveMarks {
  bool capture = false;                        // build the stream only, write no file
  std::vector<std::uint8_t>* buffer = nullptr; // receives the captured stream
  std::vector<SaveMark>* marks = nullptr;      // receives every block mark
  std::uint32_t load_version = 0;              // version of the stream being read
};
SaveMarks& save_marks();

// Closes a block: records (name, current length) when a mark list is set.
void mark_block(const SaveWriter& writer, std::string_view name);

}  // namespace vyr::core
