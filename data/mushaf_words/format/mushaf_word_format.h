#pragma once

// The printed word asset's byte layout (before its Brotli compression): a header, a page
// table and one record per page naming, for every contour of the page's ink map, the word
// that owns it. The reader is MushafWordAsset; this is the writer the tests and the sample
// asset builder use, and the artwork number both sides compute.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPoint>

#include <optional>

namespace sq {

inline constexpr char kMushafWordMagic[] = "MWRD";
inline constexpr int kMushafWordHeader1 = 12;
inline constexpr int kMushafWordHeader2 = 20;
inline constexpr int kMushafWordTableRow = 10;
inline constexpr int kMushafWordRecord = 7;
// Owner entries: 0 no word; 0xFFFF a special contour the ink map's own classification keeps;
// otherwise the 1-based word in the low 15 bits, bit 15 for a star contour.
inline constexpr quint16 kMushafOwnerNone = 0;
inline constexpr quint16 kMushafOwnerSpecial = 0xFFFF;
inline constexpr quint16 kMushafOwnerStar = 0x8000;

// One word as a record stores it.
struct MushafWordEntry
{
    int surah = 0;
    int ayah = 0; // the edition's count
    int word = 0; // 1-based position in the ayah
    int hafsAyah = 0; // 0: none
    int hafsWord = 0;
};

// A contour two touching words share and the polygon that divides it (page-art units).
struct MushafWordCutEntry
{
    int contour = 0;
    int first = 0;  // 0-based; owns the inside of the polygon
    int second = 0; // 0-based; owns the outside
    QList<QPoint> points;
};

struct MushafWordPageEntry
{
    int page = 0;
    quint32 inkFingerprint = 0;
    QList<MushafWordEntry> words;
    QList<quint16> owners; // one per contour of the ink map; its size is the contour count
    QList<MushafWordCutEntry> cuts;
};

struct MushafWordAssetContent
{
    int format = 2;        // 1 or 2
    quint32 version = 0;   // as stored (format 1: in hundreds)
    quint32 reserved = 0;  // format 2's uninterpreted field
    std::optional<quint32> artwork; // format 2; computed from the pages when not given
    // Records in this order, one table row each; a page listed twice gets two rows.
    QList<MushafWordPageEntry> pages;
};

// One page as the artwork number sees it.
struct MushafWordArtworkPage
{
    int page = 0;
    quint32 contourCount = 0;
    quint32 inkFingerprint = 0;
};

// FNV-1a over the pages in ascending page order, each page's number, contour count and ink
// fingerprint fed as four bytes, least significant first. Pages must be distinct.
quint32 mushafWordArtwork(QList<MushafWordArtworkPage> pages);

// The uncompressed file. Values are written as their low bytes of the field's width; the
// artwork, when computed, is that of the table as a reader sees it (a later row of a page
// replacing an earlier one).
QByteArray encodeMushafWordAsset(const MushafWordAssetContent& content);

} // namespace sq
