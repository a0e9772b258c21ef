#pragma once

#include "core/platform/error.h"

namespace sq {

// A pack the install refused, with the reason ("no manifest.json", "missing pages/001.svg.br",
// "unsafe path in the zip: ../x"...). Its text form is "BookPackInvalid: " and the reason.
SQ_DECLARE_ERROR(BookPackInvalid);

} // namespace sq
