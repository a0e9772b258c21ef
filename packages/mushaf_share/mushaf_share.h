#pragma once

// The door of the page-art model: path data, the page SVG document, the layer inks,
// the compile of a page asset into a drawing stream, and the page ink map with its builder.

#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/ink_builder.h"
#include "packages/mushaf_share/ink_map.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/svg_document.h"
