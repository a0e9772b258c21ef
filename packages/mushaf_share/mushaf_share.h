#pragma once

// The door of the page-art model: path data, the page SVG document, the layer inks,
// the compile of a page asset into a drawing stream, the page ink map with its builder, and
// page images (a band of a page painted into an image or PNG), and the PDF writer of exports.

#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/ink_builder.h"
#include "packages/mushaf_share/ink_map.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/mushaf_share/page_image.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/pdf_writer.h"
#include "packages/mushaf_share/svg_document.h"
