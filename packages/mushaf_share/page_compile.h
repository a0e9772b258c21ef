#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

namespace sq {

// A page's compressed SVG compiled into a drawing stream whose layers carry the sentinel
// colours: inflate, replace each layer's colour expression by its sentinel, compile with the
// compiler's defaults (current colour opaque black). Runs in a worker. Throws
// CompressionError for bad compression and VectorStreamError for SVG that does not compile.
QByteArray compileMushafPage(QByteArrayView compressedSvg, const QString& assetPath);

} // namespace sq
