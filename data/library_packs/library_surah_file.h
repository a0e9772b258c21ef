#pragma once

// One surah of a per-surah book or pack: Brotli-compressed UTF-8 JSON, a list of two-element
// lists (ayah number, text). The same caps hold for a downloaded file and for a file read back,
// since an installed pack came from outside.

#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace sq {

// Bytes that are not such a file (not Brotli, past the caps, not UTF-8, not the list form).
SQ_DECLARE_ERROR(LibrarySurahFileError);

struct LibrarySurahEntry
{
    int ayah = 0; // the number as written, truncated
    QString text;

    friend bool operator==(const LibrarySurahEntry&, const LibrarySurahEntry&) = default;
};

class LibrarySurahFile
{
public:
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMaxInflatedBytes = 64 * 1024 * 1024;

    LibrarySurahFile() = delete;

    // "001.json.br" ... "114.json.br".
    static QString fileName(int surah);
    // The entries in file order. Throws LibrarySurahFileError. Runs in a worker.
    static QList<LibrarySurahEntry> decode(const QByteArray& compressed);
    // The entries of decoded JSON text, for callers that inflated it themselves.
    static QList<LibrarySurahEntry> parse(const QByteArray& utf8);
};

} // namespace sq
