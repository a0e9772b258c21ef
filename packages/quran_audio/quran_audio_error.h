#pragma once

#include "core/platform/error.h"

namespace sq {

// The recitation engine's one error. Texts meant for listeners are Arabic; those about
// unsupported ids and numbers, HTTP statuses and invalid timing files are short English.
SQ_DECLARE_ERROR(QuranAudioException);

} // namespace sq
