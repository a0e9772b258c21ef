#pragma once

// A surah file of a downloaded translation pack: Brotli-compressed UTF-8 JSON, a list of
// pairs [Hafs ayah, text]. The files come from the network, so they are read strictly: the
// inflated text is capped, each pair must be a whole ayah number from 1 and a text, and
// anything else fails the whole file (the caller then caches nothing for the surah).

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QString>

namespace sq {

inline constexpr qint64 kTranslationPackSurahMaxBytes = 16 * 1024 * 1024;

// Hafs ayah to text. Throws CompressionError or JsonFormatError.
QHash<int, QString> parseTranslationPackSurah(QByteArrayView brotli);

} // namespace sq
