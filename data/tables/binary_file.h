#pragma once
// Whole-file reads for the readers that are handed a path.
#include "platform/file_read.h"

namespace vyr::data {

using platform::read_whole_file;

}  // namespace vyr::data
