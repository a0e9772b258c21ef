#pragma once

#include "core/platform/error.h"

namespace sq {

// A collection file that breaks the format: a required key missing or of another JSON type,
// a number that is no 32-bit integer, an ayah index whose offsets leave its pairs.
SQ_DECLARE_ERROR(MawsuahFormatError);

} // namespace sq
