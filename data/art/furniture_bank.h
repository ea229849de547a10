#pragma once
// Reader of the vehicle and street-furniture bank
// "graphics\VehicleAndStreetFurnitureSprites.dat": groups of layers of
// variants of frames (lists of picture ids), the groups' attachments, then
// the pictures. The whole file is refused, silently, on any fault.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "data/art/bank_picture.h"
#include "data/art/byte_cursor.h"
#include "data/art/colour.h"

namespace vyr::assets {

inline constexpr std::uint32_t kFurnitureMaxPictures = 100000;

struct FurnitureBank {
  using Frame = std::vector<std::uint16_t>;  // picture ids

  struct Variant {
    std::vector<Frame> frames;
    std::vector<std::uint8_t> codes;  // one per frame
  };
  using Layer = std::vector<Variant>;

  struct AttachmentDirection {
    std::array<std::uint8_t, 2> tag{};
    std::vector<Frame> frames;
  };
  struct Attachment {
    std::uint8_t code = 0;
    std::vector<AttachmentDirection> directions;
  };

  struct Group {
    std::vector<Layer> layers;
    std::uint8_t attachment_count = 0;  // as read
    std::vector<Attachment> attachments;
  };

  std::vector<Group> groups;
  std::vector<BankPicture> pictures;
};

// The record readers over the shared cursor; a read past the end leaves
// zeros and ok cleared, and the file is refused at the end of its group.
FurnitureBank::Frame read_id_list(ByteCursor& c);
FurnitureBank::Variant read_furniture_variant(ByteCursor& c);
FurnitureBank::Layer read_furniture_layer(ByteCursor& c);
FurnitureBank::Attachment read_furniture_attachment(ByteCursor& c);

std::optional<FurnitureBank> load_furniture_bank(std::span<const std::uint8_t> bytes, const PaletteColours& palette);

}  // namespace vyr::assets
