#pragma once

#include "core/platform/error.h"

namespace sq {

// A drawing stream that cannot be decoded, or SVG that cannot be compiled into one; the
// message is short English text ("vector stream: truncated path").
SQ_DECLARE_ERROR(VectorStreamError);

} // namespace sq
