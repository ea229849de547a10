#include "app/run.h"

namespace vyr::game {

// Nothing can start yet: without the asset loader the run ends the way a
// failed start-up does.
int run(const AppConfig&) { return 1; }

}  // namespace vyr::game
