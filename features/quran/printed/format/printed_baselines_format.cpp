/*
 * Writes the inflated printed baselines table. encodePrintedBaselines() turns the words of each
 * page into a block of records and groups them into runs; the runs go out ahead of the block, so a
 * reader knows how many records to expect before it reaches them.
 */
#include "features/quran/printed/format/printed_baselines_format.h"

#include <QtCore/QtEndian>

#include <cmath>
#include <stdexcept>

namespace sq {
namespace {

// The argument's type sets the field width, so pass exactly the type the format needs: an int
// would take 4 bytes.
template <class T>
void appendLittle(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

quint16 checked16(qsizetype value, const char* what)
{
    if (value < 0 || value > 0xFFFF)
        throw std::invalid_argument(std::string("printed baselines: ") + what + " does not fit 16 bits");
    return quint16(value);
}

qint32 steps(double fraction, double step)
{
    return qint32(std::lround(fraction * step));
}

struct Run
{
    int surah, ayah, first, count;
};

// Words stay in their given order: 1, 2, 4 of one ayah give a run from 1 with count 2 and a run
// from 4 with count 1.
QList<Run> runsOf(const QList<PrintedBaselineWordEntry>& words)
{
    QList<Run> runs;
    for (const PrintedBaselineWordEntry& w : words) {
        if (!runs.isEmpty()) {
            Run& last = runs.last();
            if (last.surah == w.surah && last.ayah == w.ayah && last.first + last.count == w.word) {
                ++last.count;
                continue;
            }
        }
        runs.append({w.surah, w.ayah, w.word, 1});
    }
    return runs;
}

} // namespace

// Interleaves the signs so that small changes stay small: 0, -1, 1, -2 become 0, 1, 2, 3. value >>
// 31 is all ones for a negative value.
quint32 zigzagEncode(qint32 value)
{
    return (quint32(value) << 1) ^ quint32(value >> 31);
}

qint32 zigzagDecode(quint32 value)
{
    return qint32(value >> 1) ^ -qint32(value & 1);
}

// Low 7 bits go first, with the high bit set while more follow: 300 becomes 0xAC 0x02.
void appendLeb128(QByteArray& out, quint32 value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

QByteArray encodePrintedBaselines(int version, const QList<PrintedBaselinePageEntry>& pages)
{
    if (version != 1 && version != 2)
        throw std::invalid_argument("printed baselines: version must be 1 or 2");
    QByteArray out(kPrintedBaselinesMagic, 3);
    out.append(char('0' + version));
    appendLittle(out, checked16(pages.size(), "page count"));
    for (const PrintedBaselinePageEntry& page : pages) {
        appendLittle(out, checked16(page.page, "page number"));
        appendLittle(out, page.fingerprint);
        appendLittle(out, page.contours);
        QByteArray data;
        qint32 sum = 0;
        for (const PrintedBaselineWordEntry& w : page.words) {
            if (version == 1) {
                // A word without a baseline repeats the running sum, which version 1 cannot tell
                // apart from an unchanged baseline.
                const qint32 at = w.base ? steps(*w.base, kPrintedBaselineStepV1) : sum;
                appendLittle(data, checked16(zigzagEncode(at - sum), "baseline delta"));
                sum = at;
                continue;
            }
            // Deltas are taken between rounded positions, so rounding errors do not add up over
            // the page.
            const qint32 at = w.base ? steps(*w.base, kPrintedBaselineStep) : sum;
            const quint32 width = quint32(std::max<qint32>(0, steps(w.width, kPrintedBaselineStep)));
            appendLeb128(data, (width << 1) | (w.base ? 0u : 1u));
            appendLeb128(data, zigzagEncode(at - sum));
            // The + 1 keeps a gap of zero, written as 1, apart from no gap, written as 0.
            appendLeb128(data, w.gapBefore ? zigzagEncode(steps(*w.gapBefore, kPrintedBaselineStep)) + 1 : 0);
            sum = at;
        }
        if (version == 2) {
            appendLittle(out, page.canvasWidth);
            appendLittle(out, page.canvasHeight);
            appendLittle(out, quint32(data.size()));
        }
        const QList<Run> runs = runsOf(page.words);
        appendLittle(out, checked16(runs.size(), "run count"));
        for (const Run& run : runs) {
            if (run.surah < 0 || run.surah > 0xFF)
                throw std::invalid_argument("printed baselines: surah does not fit 8 bits");
            out.append(char(run.surah));
            appendLittle(out, checked16(run.ayah, "ayah"));
            appendLittle(out, checked16(run.first, "first word"));
            appendLittle(out, checked16(run.count, "word count"));
        }
        out.append(data);
    }
    return out;
}

} // namespace sq
