#pragma once

// minizip's file functions over QFile, so archive paths are Qt paths on every platform (the
// C library's fopen would take a Windows path in the local code page).

#include <minizip/ioapi.h>

namespace sq::zip_internal {

zlib_filefunc64_def qfileFunctions();

} // namespace sq::zip_internal
