#pragma once

// The door of the drawing-stream room: SVG compiled into a compact, bounds-checked binary
// stream of drawing commands; a decoder that reports the commands to a listener; and the
// standard listener, which builds a display list that the UI thread paints cheaply.

#include "packages/vector_stream/svg_arc.h"
#include "packages/vector_stream/vector_picture.h"
#include "packages/vector_stream/vector_stream_compiler.h"
#include "packages/vector_stream/vector_stream_decoder.h"
#include "packages/vector_stream/vector_stream_error.h"
#include "packages/vector_stream/vector_stream_listener.h"
#include "packages/vector_stream/vector_stream_pack.h"
