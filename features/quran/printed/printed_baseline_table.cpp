/*
 * Turns a gzipped binary table into per-page word placements in two stages. Decoding walks the
 * page entries once, checks their extent, notes where each page's runs begin and which pages hold
 * an ayah, and keeps the raw bytes. The word records are read only when a page is asked for,
 * starting from the noted offset. Both stages go through Reader, so data that ends too soon
 * becomes a PrintedBaselinesFormatError instead of a read out of bounds. Lookups are const and
 * leave the table unchanged.
 */
#include "features/quran/printed/printed_baseline_table.h"

#include "core/assets/asset_bundle.h"
#include "core/async/run_in_worker.h"
#include "core/compression/compression.h"
#include "features/quran/printed/format/printed_baselines_format.h"

#include <QtCore/QtEndian>

#include <algorithm>
#include <cstring>
#include <new>

namespace sq {
namespace {

using namespace Qt::Literals::StringLiterals;

[[noreturn]] void fault(const QString& what)
{
    throw PrintedBaselinesFormatError(u"printed baselines table: "_s + what);
}

// Reads little-endian values and varints from a buffer, never past its end.
class Reader
{
public:
    // Keeps a raw pointer, so the bytes must outlive the reader, and end must not exceed their
    // size. Positions count from the start of the whole buffer, which lets one reader's at() serve
    // as another's start.
    Reader(const QByteArray& bytes, qsizetype at, qsizetype end)
        : m_data(bytes.constData())
        , m_at(at)
        , m_end(end)
    {
    }

    qsizetype at() const { return m_at; }
    qsizetype left() const { return m_end - m_at; }

    template <class T>
    T read(const char* what)
    {
        need(sizeof(T), what);
        T value = qFromLittleEndian<T>(m_data + m_at);
        m_at += sizeof(T);
        return value;
    }

    void skip(qint64 count, const char* what)
    {
        need(count, what);
        m_at += qsizetype(count);
    }

    // Unsigned LEB128 of at most 5 bytes whose value fits 32 bits.
    quint32 leb128(const char* what)
    {
        // Each byte adds 7 bits, lowest first, and its top bit says that more follow: AC 02 gives
        // 44 + 2 * 128 = 300. Five bytes carry 35 bits, hence the 64-bit value and the check
        // before narrowing.
        quint64 value = 0;
        for (int i = 0; i < 5; ++i) {
            need(1, what);
            const quint8 byte = quint8(m_data[m_at++]);
            value |= quint64(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80)) {
                if (value > 0xFFFFFFFFu)
                    fault(QString::fromLatin1(what) + u" does not fit 32 bits"_s);
                return quint32(value);
            }
        }
        fault(QString::fromLatin1(what) + u" is longer than 5 bytes"_s);
    }

private:
    void need(qint64 count, const char* what) const
    {
        // Compares with what is left instead of adding to m_at, so a huge count cannot overflow.
        if (count < 0 || count > qint64(m_end - m_at))
            fault(QString::fromLatin1(what) + u" runs past the end"_s);
    }

    const char* m_data;
    qsizetype m_at;
    qsizetype m_end;
};

struct Run
{
    // Consecutive words of one ayah: first 5 and count 3 stand for words 5, 6 and 7.
    int surah, ayah, first, count;
};

QList<Run> readRuns(Reader& in)
{
    const quint16 count = in.read<quint16>("run count");
    // Checked before the reserve, so a count the remaining bytes cannot hold allocates nothing.
    if (qint64(count) * kPrintedRunBytes > in.left())
        fault(u"runs run past the end"_s);
    QList<Run> runs;
    runs.reserve(count);
    for (int r = 0; r < count; ++r) {
        const quint8 surah = in.read<quint8>("run");
        const quint16 ayah = in.read<quint16>("run");
        const quint16 first = in.read<quint16>("run");
        const quint16 words = in.read<quint16>("run");
        runs.append({surah, ayah, first, words});
    }
    return runs;
}

qint64 wordsIn(const QList<Run>& runs)
{
    // Summed in 64 bits, because 65535 runs of 65535 words come to 4294836225, more than an int
    // holds.
    qint64 words = 0;
    for (const Run& run : runs)
        words += run.count;
    return words;
}

} // namespace

QFuture<PrintedBaselineTablePtr> PrintedBaselineTable::loadBundled()
{
    return runInWorker(u"printed baselines"_s,
                       [] { return decode(AssetBundle::read(QString::fromLatin1(kAssetKey))); });
}

// Inflation stops at kMaxInflated, and its errors are rethrown as format errors so that callers
// have one type to catch.
PrintedBaselineTablePtr PrintedBaselineTable::decode(QByteArrayView gzipped)
{
    QByteArray bytes;
    try {
        bytes = gunzip(gzipped, kMaxInflated);
    } catch (const CompressionError& error) {
        fault(error.message());
    }
    return decodeInflated(std::move(bytes));
}

PrintedBaselineTablePtr PrintedBaselineTable::decodeInflated(QByteArray bytes)
{
    // Three bytes of magic, one version digit and a two-byte page count make the least size of 6.
    if (bytes.size() < 6 || std::memcmp(bytes.constData(), kPrintedBaselinesMagic, 3) != 0 ||
        (bytes[3] != '1' && bytes[3] != '2'))
        throw PrintedBaselinesFormatError(u"not a printed baselines table"_s);

    std::shared_ptr<PrintedBaselineTable> table(new PrintedBaselineTable());
    table->m_version = bytes[3] - '0';
    Reader in(bytes, 4, bytes.size());
    const quint16 count = in.read<quint16>("page count");
    for (int p = 0; p < count; ++p) {
        const int page = in.read<quint16>("page entry");
        PageHeader header;
        header.fingerprint = in.read<quint32>("page entry");
        header.contours = in.read<quint32>("page entry");
        if (table->m_version == 2) {
            const float width = in.read<float>("canvas");
            const float height = in.read<float>("canvas");
            header.canvas = QSizeF(width, height);
            header.dataLength = in.read<quint32>("word data length");
        }
        // Points at the run count, past the header, because placesFor reads the runs again from
        // here.
        header.at = in.at();
        const QList<Run> runs = readRuns(in);
        for (const Run& run : runs) {
            QList<int>& pages = table->m_ayahPages[{run.surah, run.ayah}];
            if (pages.isEmpty() || pages.last() != page)
                pages.append(page);
        }
        // Version 1 spends two bytes a word, so runs of 3 and 4 words skip 14 bytes. Version 2
        // records vary in size, so the entry states their length.
        if (table->m_version == 1)
            in.skip(2 * wordsIn(runs), "word data");
        else
            in.skip(header.dataLength, "word data");
        // A page listed twice keeps its first entry.
        if (!table->m_pages.contains(page))
            table->m_pages.insert(page, header);
    }
    // The check while appending catches only neighbouring repeats; pages listed out of order need
    // the sort first.
    for (QList<int>& pages : table->m_ayahPages) {
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    }
    // Moved last, when the reader that points into these bytes is done.
    table->m_bytes = std::move(bytes);
    return table;
}

// Answers only if both the contour count and the fingerprint equal the page's header, so
// placements are not applied to ink they were not made for. Damaged records throw here rather than
// at decode, which only skipped over them.
std::optional<PrintedPagePlacements> PrintedBaselineTable::placesFor(int page, qint64 contours,
                                                                      quint32 fingerprint) const
{
    const auto found = m_pages.constFind(page);
    if (found == m_pages.cend() || qint64(found->contours) != contours || found->fingerprint != fingerprint)
        return std::nullopt;
    Reader in(m_bytes, found->at, m_bytes.size());
    const QList<Run> runs = readRuns(in);
    const qint64 words = wordsIn(runs);
    PrintedPagePlacements places;
    places.canvas = found->canvas;
    // The run counts are the file's word and may claim far more words than its records hold
    // (65535 runs of 65535): reserve no more than the records can be, a version 2 record
    // taking at least three bytes (version 1's two bytes a word were checked at decode).
    const qint64 recordsAtMost = m_version == 1 ? words : qint64(found->dataLength) / 3;
    try {
        places.words.reserve(qsizetype(std::min(words, recordsAtMost)));
    } catch (const std::bad_alloc&) {
        fault(u"word records do not fit in memory"_s);
    }
    // Records hold differences from the word before, and the sum runs on across runs: deltas 400,
    // -3 and 0 give 400, 397 and 397. They must therefore be read in order from the page's first
    // word.
    qint64 sum = 0;
    if (m_version == 1) {
        for (const Run& run : runs) {
            for (int w = 0; w < run.count; ++w) {
                sum += zigzagDecode(in.read<quint16>("word record"));
                places.words.insert({run.surah, run.ayah, run.first + w},
                                    {double(sum) / kPrintedBaselineStepV1, std::nullopt, 0.0});
            }
        }
        return places;
    }
    // Version 2: the records stay within the entry's own L bytes.
    Reader data(m_bytes, in.at(), in.at() + std::min<qint64>(found->dataLength, in.left()));
    // The reader's end was already capped at the buffer; a length that claims more is still an
    // error, not a shorter list.
    if (qint64(found->dataLength) > in.left())
        fault(u"word data runs past the end"_s);
    for (const Run& run : runs) {
        for (int w = 0; w < run.count; ++w) {
            const quint32 flagsAndWidth = data.leb128("word width");
            // Added even when the word has no base, since the next delta builds on it.
            sum += zigzagDecode(data.leb128("baseline delta"));
            const quint32 gap = data.leb128("gap");
            PrintedWordPlacement placement;
            // The lowest bit set means the word has no base, and the rest is the width in steps:
            // 2000 is width 1000 with a base, 2001 the same width without one.
            placement.width = double(flagsAndWidth >> 1) / kPrintedBaselineStep;
            if (!(flagsAndWidth & 1))
                placement.base = double(sum) / kPrintedBaselineStep;
            // Zero means no known gap, so real gaps are stored one higher: 1 stands for a gap of
            // 0, 2 for -1 step and 3 for +1 step.
            if (gap != 0)
                placement.gapBefore = double(zigzagDecode(gap - 1)) / kPrintedBaselineStep;
            places.words.insert({run.surah, run.ayah, run.first + w}, placement);
        }
    }
    return places;
}

// Words without a base are left out, so a missing key does not mean that the page lacks the word.
std::optional<PrintedPageBases> PrintedBaselineTable::basesFor(int page, qint64 contours, quint32 fingerprint) const
{
    const std::optional<PrintedPagePlacements> places = placesFor(page, contours, fingerprint);
    if (!places)
        return std::nullopt;
    PrintedPageBases bases;
    bases.reserve(places->words.size());
    for (auto it = places->words.cbegin(); it != places->words.cend(); ++it)
        if (it->base)
            bases.insert(it.key(), *it->base);
    return bases;
}

// Ascending and free of repeats, as left by decoding; empty for an ayah the table does not list.
QList<int> PrintedBaselineTable::pagesOf(int surah, int ayah) const
{
    return m_ayahPages.value({surah, ayah});
}

QList<int> PrintedBaselineTable::pages() const
{
    QList<int> pages = m_pages.keys();
    std::sort(pages.begin(), pages.end());
    return pages;
}

} // namespace sq
