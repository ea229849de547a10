#pragma once
// Readable test output for person images: gtest prints them field by field
// instead of as raw bytes.
#include <ostream>

#include "core/world/person_image.h"

namespace vyr::data {

void PrintTo(const PersonImage& p, std::ostream* os);

}  // namespace vyr::data
