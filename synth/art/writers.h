#pragma once
// Every art writer in one include. Each writer is a struct describing a
// file's content (with optional overrides for the damaged variants) whose
// bytes() gives the file; byte_writer.h turns any file into its short,
// long, truncated or patched variants.
#include "synth/art/bank_writers.h"
#include "synth/art/byte_writer.h"
#include "synth/art/locations_writer.h"
#include "synth/art/palette_fixture.h"
#include "synth/art/picture_writers.h"
#include "synth/art/spr_writer.h"
