/*
 * Parses a word asset held in memory and serves its pages. parse() checks the header and fills the
 * page table, which does not change afterwards and is therefore read without the lock. page()
 * turns a record into words with their contours on first request and keeps the result; verify()
 * and starredWords() go through page() and so fill the same cache. The lock guards the cached
 * pages and starred words and is released while a record is being read.
 */
#include "data/mushaf_words/mushaf_word_asset.h"

#include "data/mushaf_words/format/mushaf_word_format.h"

#include <QtCore/QMutexLocker>

#include <algorithm>

namespace sq {
namespace {

// Little-endian reads, each checked against the end of the buffer; positions are 64-bit so no
// offset or length of the file can wrap around.
template <class Error>
class Reader
{
public:
    Reader(const QByteArray& bytes, const char* what)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_size(bytes.size())
        , m_what(what)
    {
    }

    void need(qint64 at, qint64 count) const
    {
        // Subtracting from the size, instead of adding to the position, keeps the check itself
        // from overflowing. With 10 bytes, 2 at position 8 pass, but 2 at position 9 throw because
        // one is left.
        if (at < 0 || count < 0 || at > m_size || count > m_size - at)
            throw Error(QString::fromLatin1(m_what));
    }
    quint32 u8(qint64 at) const
    {
        need(at, 1);
        return m_data[at];
    }
    quint32 u16(qint64 at) const
    {
        need(at, 2);
        return quint32(m_data[at]) | quint32(m_data[at + 1]) << 8;
    }
    quint32 u32(qint64 at) const
    {
        need(at, 4);
        return quint32(m_data[at]) | quint32(m_data[at + 1]) << 8 | quint32(m_data[at + 2]) << 16 |
               quint32(m_data[at + 3]) << 24;
    }

private:
    // The bytes and the message are borrowed, so both must outlive the reader.
    const uchar* m_data;
    qint64 m_size;
    const char* m_what;
};

MushafWordFormatError formatError(const QString& message)
{
    return MushafWordFormatError(message);
}

} // namespace

QString MushafWordKey::toString() const
{
    return QString::number(surah) + QLatin1Char(':') + QString::number(ayah) + QLatin1Char(':') +
           QString::number(word);
}

size_t qHash(const MushafWordKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.surah, key.ayah, key.word);
}

MushafWordAsset::MushafWordAsset(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
}

std::shared_ptr<const MushafWordAsset> MushafWordAsset::parse(QByteArray bytes)
{
    auto asset = std::make_shared<MushafWordAsset>(std::move(bytes));
    const QByteArray& b = asset->m_bytes;
    if (b.size() < kMushafWordHeader1 || !b.startsWith(kMushafWordMagic))
        throw formatError(QStringLiteral("not a mushaf word asset"));
    const Reader<MushafWordFormatError> read(b, "word asset header cut short");
    asset->m_format = int(read.u16(4));
    qint64 header = 0;
    qint64 count = 0;
    if (asset->m_format == 1) {
        header = kMushafWordHeader1;
        // Format 1 counts in hundreds, so a stored 3 becomes 300. Widening first keeps a large
        // value from wrapping at 32 bits.
        asset->m_version = qint64(read.u32(6)) * 100;
        count = read.u16(10);
    } else if (asset->m_format == 2) {
        // The first size check covers just the 12 bytes of a format 1 header; the last field read
        // here ends at byte 20.
        if (b.size() < kMushafWordHeader2)
            throw formatError(QStringLiteral("word asset header cut short"));
        header = kMushafWordHeader2;
        asset->m_version = read.u32(6);
        asset->m_artwork = read.u32(14);
        count = read.u16(18);
    } else {
        throw formatError(QStringLiteral("word asset format %1").arg(asset->m_format));
    }
    asset->m_dataStart = header + kMushafWordTableRow * count;
    if (b.size() < asset->m_dataStart)
        throw formatError(QStringLiteral("word asset table cut short"));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = header + kMushafWordTableRow * i;
        const Row row{int(read.u16(at)), read.u32(at + 2), read.u32(at + 6)};
        // A later row of a page replaces the earlier one but keeps its place: rows for pages 5, 7,
        // 5 leave the third row first and page 7 second.
        if (const auto place = asset->m_rowOfPage.constFind(row.page); place != asset->m_rowOfPage.cend()) {
            asset->m_table[*place] = row;
        } else {
            asset->m_rowOfPage.insert(row.page, int(asset->m_table.size()));
            asset->m_table.append(row);
        }
    }
    for (const Row& row : std::as_const(asset->m_table)) {
        // The sum is taken in 64 bits, as two 32-bit fields could wrap. A record may end exactly
        // at the end of the file.
        if (asset->m_dataStart + qint64(row.offset) + qint64(row.length) > b.size())
            throw formatError(QStringLiteral("word asset page outside the file"));
    }
    // Format 1 stores no artwork number, so it is worked out from the records. This has to come
    // last because it needs the data start and the checked table.
    if (asset->m_format == 1)
        asset->m_artwork = asset->computeArtwork();
    return asset;
}

quint32 MushafWordAsset::computeArtwork() const
{
    // A record's length is checked only against the file, so a short record may leave its
    // count and fingerprint past the end: that is a page outside the file too.
    const Reader<MushafWordFormatError> read(m_bytes, "word asset page outside the file");
    QList<MushafWordArtworkPage> pages;
    pages.reserve(m_table.size());
    for (const Row& row : m_table) {
        const qint64 at = m_dataStart + qint64(row.offset);
        pages.append({row.page, read.u16(at + 2), read.u32(at + 4)});
    }
    return mushafWordArtwork(std::move(pages));
}

const MushafWordAsset::Row* MushafWordAsset::rowOf(int page) const
{
    const auto place = m_rowOfPage.constFind(page);
    return place == m_rowOfPage.cend() ? nullptr : &m_table[*place];
}

QList<int> MushafWordAsset::pages() const
{
    QList<int> pages;
    pages.reserve(m_table.size());
    for (const Row& row : m_table)
        pages.append(row.page);
    return pages;
}

MushafPageWordsPtr MushafWordAsset::page(int page) const
{
    const Row* row = rowOf(page);
    if (!row)
        return nullptr;
    {
        const QMutexLocker lock(&m_lock);
        if (const auto cached = m_pages.constFind(page); cached != m_pages.cend())
            return *cached;
    }
    // Read without the lock, so other threads can fetch pages meanwhile. If this throws, the cache
    // is untouched and a later call reads the record again.
    MushafPageWordsPtr words = readPage(*row);
    const QMutexLocker lock(&m_lock);
    // Another thread may have read it meanwhile: everyone gets the first one kept.
    if (const auto cached = m_pages.constFind(page); cached != m_pages.cend())
        return *cached;
    m_pages.insert(page, words);
    return words;
}

MushafPageWordsPtr MushafWordAsset::readPage(const Row& row) const
{
    const QString where = QStringLiteral("word asset page %1 cut short").arg(row.page);
    // The reader keeps only a pointer to this text, so it needs a variable that lives as long as
    // the reader.
    const QByteArray message = where.toLatin1();
    const Reader<MushafWordRangeError> read(m_bytes, message.constData());
    auto words = std::make_shared<MushafPageWords>();
    qint64 at = m_dataStart + qint64(row.offset);
    words->page = int(read.u16(at));
    const int contours = int(read.u16(at + 2));
    words->contourCount = contours;
    words->inkFingerprint = read.u32(at + 4);
    const int count = int(read.u16(at + 8));
    at += 10;
    // One check covers the words, the owners and the cut count byte before the lists are sized
    // from the file's counts: 2 words and 3 contours need 14 + 6 + 1 = 21 bytes.
    read.need(at, qint64(count) * kMushafWordRecord + qint64(contours) * 2 + 1);
    words->words.resize(count);
    for (MushafWord& w : words->words) {
        w.key = {int(read.u8(at)), int(read.u16(at + 1)), int(read.u8(at + 3))};
        w.hafsAyah = int(read.u16(at + 4));
        w.hafsWord = int(read.u8(at + 6));
        at += kMushafWordRecord;
    }
    words->owners.resize(contours);
    for (int i = 0; i < contours; ++i, at += 2) {
        const quint16 entry = quint16(read.u16(at));
        words->owners[i] = entry;
        // Must come before the masking below, which would turn 0xFFFF into word index 32766.
        if (entry == kMushafOwnerNone || entry == kMushafOwnerSpecial)
            continue;
        // 0x0002 is an own contour of the word at index 1, and 0x8002 a star contour of the same
        // word. 0x8000 names no word, gives -1 and throws. Contours are visited in rising order,
        // which keeps both lists ascending.
        const int word = int(entry & 0x7FFF) - 1;
        if (word < 0 || word >= count)
            throw MushafWordRangeError(QStringLiteral("word asset page %1 names a missing word").arg(row.page));
        MushafWord& owner = words->words[word];
        (entry & kMushafOwnerStar ? owner.secondary : owner.primary).append(i);
    }
    const int cuts = int(read.u8(at));
    at += 1;
    for (int k = 0; k < cuts; ++k) {
        auto cut = std::make_shared<MushafWordCut>();
        cut->contour = int(read.u16(at));
        cut->first = int(read.u16(at + 2));
        cut->second = int(read.u16(at + 4));
        const qint64 points = read.u16(at + 6);
        at += 8;
        // Checked before reserving, so a point count larger than the remaining bytes throws
        // instead of allocating.
        read.need(at, points * 8);
        cut->points.reserve(points);
        for (qint64 p = 0; p < points; ++p, at += 8)
            cut->points.append(QPointF(double(qint32(read.u32(at))), double(qint32(read.u32(at + 4)))));
        // Both indexes come from unsigned 16-bit fields, so only the upper bound needs a check,
        // and it must precede their use below.
        if (cut->first >= count || cut->second >= count)
            throw MushafWordRangeError(QStringLiteral("word asset page %1 names a missing word").arg(row.page));
        words->words[cut->first].cuts.append(cut);
        words->words[cut->second].cuts.append(cut);
    }
    return words;
}

void MushafWordAsset::verify() const
{
    if (m_table.isEmpty())
        throw formatError(QStringLiteral("word asset has no pages"));
    // For format 1 this recomputes what parse() derived the same way; for format 2 it tests the
    // number stored in the header.
    if (computeArtwork() != m_artwork)
        throw formatError(QStringLiteral("word asset artwork does not match its pages"));
    for (const Row& row : m_table) {
        if (page(row.page)->page != row.page)
            throw formatError(QStringLiteral("word asset page %1 holds another page").arg(row.page));
    }
}

QHash<std::pair<int, int>, int> MushafWordAsset::starredWords() const
{
    {
        const QMutexLocker lock(&m_lock);
        // The optional tells "not computed yet" from "no starred words", so an empty map is kept
        // as well.
        if (m_starred)
            return *m_starred;
    }
    // Gathered without the lock, because page() takes it and a QMutex is not recursive by default.
    // If an ayah has several starred words, the last one met in table order stays.
    QHash<std::pair<int, int>, int> starred;
    for (const Row& row : m_table) {
        for (const MushafWord& w : page(row.page)->words)
            if (!w.secondary.isEmpty())
                starred[{w.key.surah, w.key.ayah}] = w.key.word;
    }
    const QMutexLocker lock(&m_lock);
    if (!m_starred)
        m_starred = std::move(starred);
    return *m_starred;
}

int MushafWordAsset::spokenIndexForTiming(int surah, int ayah, int position) const
{
    std::optional<int> starred;
    // These four ayahs have fixed answers and do not consult the pages: in 2:233 position 3
    // becomes 2, while in 2:234 it stays 3.
    if (surah == 2 && (ayah == 233 || ayah == 245)) {
        starred = 1;
    } else if (surah == 2 && (ayah == 234 || ayah == 246)) {
        starred.reset();
    } else {
        const QHash<std::pair<int, int>, int> all = starredWords();
        if (const auto found = all.constFind({surah, ayah}); found != all.cend())
            starred = *found;
    }
    if (!starred)
        return position;
    // With the starred word at 5, positions 4 and 5 stay, 6 becomes 5 and 7 becomes 6, so the
    // starred word and the next one share an index.
    return position > *starred ? position - 1 : position;
}

} // namespace sq
