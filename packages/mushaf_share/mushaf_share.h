#pragma once

// The door of the page-art model: path data, the page SVG document and the layer inks.

#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/svg_document.h"
