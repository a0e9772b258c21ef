#pragma once

// The printed baselines table: for every word of the edition its baseline, ink width and the
// gap before it on its printed line, as fractions of the page art, and the pages of every
// ayah. A packaged, replaceable asset read through offsets, so every read is checked against
// the buffer. Page headers and the ayahs' page lists are read once at decode; the word
// records of a page are decoded on demand. Immutable once decoded, shared between threads.

#include "core/platform/error.h"
#include "data/mushaf_words/mushaf_word_asset.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSizeF>

#include <memory>
#include <optional>
#include <utility>

namespace sq {

// A table that is not one ("not a printed baselines table"), or whose entries do not hold
// together (the message says what).
SQ_DECLARE_ERROR(PrintedBaselinesFormatError);

class PrintedBaselineTable;
using PrintedBaselineTablePtr = std::shared_ptr<const PrintedBaselineTable>;

// Fractions of the page: base and width of its height and width, gapBefore of its width.
struct PrintedWordPlacement
{
    std::optional<double> base;
    std::optional<double> gapBefore;
    double width = 0;
};

struct PrintedPagePlacements
{
    QSizeF canvas; // page-art units; empty in version 1
    QHash<MushafWordKey, PrintedWordPlacement> words;
};

using PrintedPagePlacementsPtr = std::shared_ptr<const PrintedPagePlacements>;
using PrintedPageBases = QHash<MushafWordKey, double>;

class PrintedBaselineTable
{
public:
    static constexpr auto kAssetKey = "assets/data/mushaf_libya_baselines.bin.gz";
    static constexpr qint64 kMaxInflated = 16 * 1024 * 1024;

    // The packaged table, read and decoded in a worker; fails with the asset's or the format's error.
    static QFuture<PrintedBaselineTablePtr> loadBundled();
    // Inflates (at most kMaxInflated) and indexes; throws PrintedBaselinesFormatError.
    static PrintedBaselineTablePtr decode(QByteArrayView gzipped);
    // The same over the inflated bytes.
    static PrintedBaselineTablePtr decodeInflated(QByteArray bytes);

    int version() const { return m_version; }
    // Nothing unless the page is in the table with this contour count and ink fingerprint.
    // Throws PrintedBaselinesFormatError when the page's records do not hold together.
    std::optional<PrintedPagePlacements> placesFor(int page, qint64 contours, quint32 fingerprint) const;
    // The given baselines of placesFor.
    std::optional<PrintedPageBases> basesFor(int page, qint64 contours, quint32 fingerprint) const;
    // Ascending, each page once; empty for an ayah not in the table.
    QList<int> pagesOf(int surah, int ayah) const;
    // The pages in the table, ascending.
    QList<int> pages() const;

    struct PageHeader
    {
        qsizetype at = 0; // offset of the run count
        QSizeF canvas;
        quint32 contours = 0;
        quint32 fingerprint = 0;
        quint32 dataLength = 0; // version 2
    };
    // The page's header; a default one for a page not in the table.
    PageHeader headerOf(int page) const { return m_pages.value(page); }

private:
    PrintedBaselineTable() = default;

    QByteArray m_bytes;
    int m_version = 0;
    QHash<int, PageHeader> m_pages;
    QHash<std::pair<int, int>, QList<int>> m_ayahPages;
};

} // namespace sq
