#pragma once
// Every art writer in one include. Each writer is a struct describing a
// file's content (with optional overrides for the damaged variants) whose
// bytes() gives the file; byte_writer.h turns any file into its short,
// long, truncated or patched variants.
#include "tests/support/art/bank_writers.h"
#include "tests/support/art/byte_writer.h"
#include "tests/support/art/locations_writer.h"
#include "tests/support/art/palette_fixture.h"
#include "tests/support/art/picture_writers.h"
#include "tests/support/art/spr_writer.h"
