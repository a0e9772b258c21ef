#pragma once

// The fuzz body for the printed baselines table: decode any bytes (inflated, and as a gzip
// stream), then decode every page's records with its own contour count and fingerprint. Only
// the format's error may come out; anything else, or a read out of bounds, is a fault.

#include "features/quran/printed/printed_baseline_table.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>

namespace sq {

inline void fuzzPrintedBaselines(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool inflated : {true, false}) {
        try {
            const PrintedBaselineTablePtr table = inflated ? PrintedBaselineTable::decodeInflated(bytes)
                                                           : PrintedBaselineTable::decode(bytes);
            for (int page : table->pages()) {
                try {
                    // The header is read back through the table's own answers: try both the
                    // page's numbers and numbers that cannot match.
                    (void)table->placesFor(page, 0, 0);
                    for (qint64 contours : {qint64(0), qint64(1), qint64(0xFFFFFFFF)})
                        (void)table->basesFor(page, contours, 0);
                    (void)table->placesFor(page, table->headerOf(page).contours, table->headerOf(page).fingerprint);
                } catch (const PrintedBaselinesFormatError&) {
                }
            }
        } catch (const PrintedBaselinesFormatError&) {
        }
    }
}

} // namespace sq
