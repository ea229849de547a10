/*
 * Reports that no parent console was attached, whatever the circumstances.
 */
#include "platform/console.h"

namespace vyr::platform {

bool attach_parent_console() { return false; }

}  // namespace vyr::platform
