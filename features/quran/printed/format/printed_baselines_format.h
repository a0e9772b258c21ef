#pragma once

// The printed baselines table, inflated: "PBL", a version character ('1' or '2'), the page
// count, then per page its number, ink fingerprint and contour count (version 2: the canvas
// size as two floats and the byte length of the word data), its runs (surah, ayah, first
// word, word count) and one record per word of the runs. All little-endian.
//
// Version 1 records: a zigzag delta (2 bytes) of the baseline in steps of 1/32767 of the page
// height, summed over the page. Version 2 records: three LEB128 varints: width in steps of
// 1/8191 of the page width shifted left once, bit 0 meaning "no baseline"; the zigzag
// baseline delta in steps of 1/8191 of the page height (summed for every word, also one
// without baseline); the gap before the word, 0 for none, else zigzag(gap) + 1 in steps of
// 1/8191 of the page width.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QtGlobal>

#include <optional>

namespace sq {

inline constexpr char kPrintedBaselinesMagic[] = "PBL";
inline constexpr double kPrintedBaselineStepV1 = 32767;
inline constexpr double kPrintedBaselineStep = 8191; // version 2: widths, baselines, gaps
inline constexpr int kPrintedPageHeaderV1 = 2 + 4 + 4;
inline constexpr int kPrintedPageHeaderV2 = kPrintedPageHeaderV1 + 4 + 4 + 4;
inline constexpr int kPrintedRunBytes = 7;

// One word as the encoder takes it; fractions of the page width (width, gap) and height (base).
struct PrintedBaselineWordEntry
{
    int surah = 0;
    int ayah = 0;
    int word = 0;
    double width = 0;
    std::optional<double> base;
    std::optional<double> gapBefore;
};

struct PrintedBaselinePageEntry
{
    int page = 0;
    quint32 fingerprint = 0;
    quint32 contours = 0;
    float canvasWidth = 0; // version 2 only
    float canvasHeight = 0;
    // In record order; consecutive words of one ayah with consecutive numbers share a run.
    QList<PrintedBaselineWordEntry> words;
};

// The inflated table, version 1 or 2. Throws std::invalid_argument for a value that does not
// fit its field (more than 65535 pages, runs or words per run).
QByteArray encodePrintedBaselines(int version, const QList<PrintedBaselinePageEntry>& pages);

quint32 zigzagEncode(qint32 value);
qint32 zigzagDecode(quint32 value);
void appendLeb128(QByteArray& out, quint32 value);

} // namespace sq
