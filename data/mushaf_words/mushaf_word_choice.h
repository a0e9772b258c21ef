#pragma once

// The choice between the packaged word asset and the installed copies, made in a worker: the
// newest copy made for the packaged page art, newer than the packaged asset, whose file is
// what its record says it is, wins; otherwise the packaged asset.

#include "data/mushaf_words/mushaf_word_build.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct MushafWordChoice
{
    quint32 bundledArtwork = 0;
    qint64 bundledVersion = 0;
    std::optional<QString> file; // the chosen copy's file name; none: the packaged asset
    QByteArray raw;              // the chosen asset, decoded
};

// `packaged` is the packaged asset as stored (Brotli). Throws when the packaged asset itself
// cannot be decoded or parsed; a copy that cannot be read, is too large, or does not match its
// record or the packaged artwork is skipped.
MushafWordChoice chooseMushafWords(const QByteArray& packaged, QList<MushafWordCopy> copies);

} // namespace sq
