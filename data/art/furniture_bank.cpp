/*
 * Reads the furniture bank in one forward pass: nested groups of layers, variants and frames, each
 * group's attachments, and finally the pictures. The small readers return whatever they have when
 * the cursor runs out, and load_furniture_bank discards the bank on seeing ok cleared.
 */
#include "data/art/furniture_bank.h"

namespace vyr::assets {

// Every count here is one byte, so no list can claim more than 255 items;
// once the cursor has run out, each loop stops (the group is refused anyway).

FurnitureBank::Frame read_id_list(ByteCursor& c) {
  // The parentheses make a list of that many zeros; braces would make a list holding the count
  // itself.
  FurnitureBank::Frame ids(read_u8(c));
  for (auto& id : ids) id = read_u16(c);
  return ids;
}

FurnitureBank::Variant read_furniture_variant(ByteCursor& c) {
  FurnitureBank::Variant v;
  const std::uint8_t frame_count = read_u8(c);
  for (unsigned f = 0; f < frame_count && c.ok; ++f) {
    // A frame and its code are appended together, so frames[i] and codes[i] belong to each other.
    v.frames.push_back(read_id_list(c));
    v.codes.push_back(read_u8(c));
  }
  return v;
}

FurnitureBank::Layer read_furniture_layer(ByteCursor& c) {
  FurnitureBank::Layer layer;
  const std::uint8_t variant_count = read_u8(c);
  for (unsigned v = 0; v < variant_count && c.ok; ++v) layer.push_back(read_furniture_variant(c));
  return layer;
}

FurnitureBank::Attachment read_furniture_attachment(ByteCursor& c) {
  FurnitureBank::Attachment a;
  a.code = read_u8(c);
  const std::uint8_t direction_count = read_u8(c);
  for (unsigned d = 0; d < direction_count && c.ok; ++d) {
    FurnitureBank::AttachmentDirection dir;
    dir.tag[0] = read_u8(c);
    dir.tag[1] = read_u8(c);
    const std::uint8_t frame_count = read_u8(c);
    for (unsigned f = 0; f < frame_count && c.ok; ++f) dir.frames.push_back(read_id_list(c));
    a.directions.push_back(std::move(dir));
  }
  return a;
}

std::optional<FurnitureBank> load_furniture_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette) {
  // Five bytes cover the 32-bit picture count and the one-byte group count read next.
  if (bytes.size() < 5) return std::nullopt;
  ByteCursor c(bytes);
  const std::uint32_t picture_count = read_u32(c);
  if (picture_count > kFurnitureMaxPictures) return std::nullopt;
  const std::uint8_t group_count = read_u8(c);

  FurnitureBank bank;
  bank.groups.reserve(group_count);
  for (unsigned g = 0; g < group_count; ++g) {
    FurnitureBank::Group group;
    const std::uint8_t layer_count = read_u8(c);
    for (unsigned l = 0; l < layer_count && c.ok; ++l) group.layers.push_back(read_furniture_layer(c));
    group.attachment_count = read_u8(c);
    for (unsigned a = 0; a < group.attachment_count && c.ok; ++a)
      group.attachments.push_back(read_furniture_attachment(c));
    // The loops above stop early without reporting, so this test is what turns a cut-off group
    // into a refusal. In a group that passes, attachment_count equals the size of attachments.
    if (!c.ok) return std::nullopt;
    bank.groups.push_back(std::move(group));
  }

  // A picture takes at least its 16 header bytes.
  if (static_cast<std::uint64_t>(picture_count) * 16 > c.remaining()) return std::nullopt;
  const PaletteColours colours = index_zero_transparent(palette);
  // The size test above comes first so that a large count in a short file cannot cause a large
  // allocation: 100000 pictures need at least 1600000 bytes behind them.
  bank.pictures.resize(picture_count);
  for (BankPicture& pic : bank.pictures)
    if (!read_bank_picture(c, colours, pic)) return std::nullopt;
  return bank;
}

}  // namespace vyr::assets
