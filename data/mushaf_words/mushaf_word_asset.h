#pragma once

// The printed word asset: for every page of the edition, the words printed on it and the ink
// contours of the page art that belong to each word. One file, read once into memory; its
// header and page table are checked at parse, each page record is read on first use and kept.
// The file can come from a page patch or a download, so every read is checked against its end.
// Shared between threads: the page cache and the starred words sit behind a lock.

#include "core/platform/error.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPointF>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sq {

// A file that is not a word asset, or one whose header, table or pages do not hold together.
SQ_DECLARE_ERROR(MushafWordFormatError);
// A page record that runs past the end of the file or names a word that does not exist; also
// a word index outside a page's words.
SQ_DECLARE_ERROR(MushafWordRangeError);

// A printed word by its place in the edition's ayah ("2:255:3").
struct MushafWordKey
{
    int surah = 0;
    int ayah = 0;
    int word = 0;

    bool operator==(const MushafWordKey&) const = default;
    QString toString() const;
};

size_t qHash(const MushafWordKey& key, size_t seed = 0) noexcept;

// A contour two touching words share, and the polygon (page-art units) that divides it: the
// first word owns the part inside, the second the part outside. Shared by both words.
struct MushafWordCut
{
    int contour = 0;
    int first = 0; // 0-based word indexes
    int second = 0;
    QList<QPointF> points;
};

using MushafWordCutPtr = std::shared_ptr<const MushafWordCut>;

struct MushafWord
{
    MushafWordKey key;
    int hafsAyah = 0; // 0: none
    int hafsWord = 0;
    QList<int> primary;   // its own contours, ascending
    QList<int> secondary; // its star contours, ascending
    QList<MushafWordCutPtr> cuts; // in file order
};

struct MushafPageWords
{
    int page = 0;
    int contourCount = 0;
    quint32 inkFingerprint = 0;
    QList<MushafWord> words;
    QList<quint16> owners; // one entry per contour, as stored
};

using MushafPageWordsPtr = std::shared_ptr<const MushafPageWords>;

class MushafWordAsset
{
public:
    // Checks the header and the page table of the decoded file; reads no page record. Throws
    // MushafWordFormatError.
    static std::shared_ptr<const MushafWordAsset> parse(QByteArray bytes);

    // The page's words, read on first use and kept; null for a page not in the table. Throws
    // MushafWordRangeError for a record that cannot be read (nothing is kept then).
    MushafPageWordsPtr page(int page) const;
    // The table's pages, in table order (a page listed twice at its first place).
    QList<int> pages() const;
    // The whole file: pages present, artwork agreeing with them, every record readable and
    // holding its own page. Throws MushafWordFormatError or MushafWordRangeError.
    void verify() const;

    qint64 version() const { return m_version; }
    quint32 artwork() const { return m_artwork; }
    int format() const { return m_format; }

    // (surah, ayah) → the position of the ayah's starred word. Reads every page once.
    QHash<std::pair<int, int>, int> starredWords() const;
    // The position counted without the ayah's starred word.
    int spokenIndexForTiming(int surah, int ayah, int position) const;

    explicit MushafWordAsset(QByteArray bytes);

private:
    struct Row
    {
        int page = 0;
        quint32 offset = 0;
        quint32 length = 0;
    };

    const Row* rowOf(int page) const;
    quint32 computeArtwork() const;
    MushafPageWordsPtr readPage(const Row& row) const;

    QByteArray m_bytes;
    int m_format = 0;
    qint64 m_version = 0;
    quint32 m_artwork = 0;
    qint64 m_dataStart = 0;
    QList<Row> m_table; // one row a page, at its first place
    QHash<int, int> m_rowOfPage;

    mutable QMutex m_lock;
    mutable QHash<int, MushafPageWordsPtr> m_pages;
    mutable std::optional<QHash<std::pair<int, int>, int>> m_starred;
};

} // namespace sq

template <>
struct std::hash<sq::MushafWordKey>
{
    size_t operator()(const sq::MushafWordKey& key) const noexcept { return sq::qHash(key); }
};
