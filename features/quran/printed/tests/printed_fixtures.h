#pragma once

// Small tables for the tests, written with the same encoder as the packaged one, and raw
// page entries for the faults the encoder would never write.

#include "core/compression/compression.h"
#include "features/quran/printed/format/printed_baselines_format.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QtEndian>

#include <optional>

namespace sq::testing {

inline PrintedBaselineWordEntry printedWord(int surah, int ayah, int word, double width, std::optional<double> base,
                                            std::optional<double> gap = std::nullopt)
{
    return {surah, ayah, word, width, base, gap};
}

inline PrintedBaselinePageEntry printedPage(int page, QList<PrintedBaselineWordEntry> words,
                                            quint32 fingerprint = 0xC0FFEE, quint32 contours = 40)
{
    return {page, fingerprint, contours, 3904, 5504, std::move(words)};
}

template <class T>
void putLittle(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// A version 2 table of one page (7, fingerprint 1, 2 contours) with one run of `words` words
// of 1:1 and the given word data; `length` and `runs` override the entry's L and R.
inline QByteArray rawVersion2(const QByteArray& data, quint16 words = 1, std::optional<quint32> length = {},
                              std::optional<quint16> runs = {})
{
    QByteArray out("PBL2");
    putLittle<quint16>(out, 1);
    putLittle<quint16>(out, 7);
    putLittle<quint32>(out, 1);
    putLittle<quint32>(out, 2);
    putLittle<float>(out, 100);
    putLittle<float>(out, 200);
    putLittle<quint32>(out, length.value_or(quint32(data.size())));
    putLittle<quint16>(out, runs.value_or(1));
    out.append(char(1));
    putLittle<quint16>(out, 1);
    putLittle<quint16>(out, 1);
    putLittle<quint16>(out, words);
    out.append(data);
    return out;
}

} // namespace sq::testing
