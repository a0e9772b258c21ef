/*
 * Writes a printed word asset as bytes and computes the artwork number that goes with it. Each
 * page is turned into a record first, because the page table that stands before the records needs
 * their lengths; header, table and records are then joined. Numbers go out least significant byte
 * first.
 */
#include "data/mushaf_words/format/mushaf_word_format.h"

#include <QtCore/QMap>

#include <algorithm>

namespace sq {
namespace {

void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

void feed(quint32& hash, quint32 value)
{
    for (int i = 0; i < 4; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 0x01000193u;
    }
}

// A record takes 10 bytes, 7 for each word, 2 for each contour and 1 for the cut count: 2 words, 3
// contours and no cuts make 10 + 14 + 6 + 1 = 31. A cut adds 8 bytes and 8 more for each point.
QByteArray record(const MushafWordPageEntry& page)
{
    QByteArray out;
    put16(out, quint32(page.page));
    put16(out, quint32(page.owners.size()));
    put32(out, page.inkFingerprint);
    put16(out, quint32(page.words.size()));
    for (const MushafWordEntry& w : page.words) {
        out.append(char(w.surah & 0xFF));
        put16(out, quint32(w.ayah));
        out.append(char(w.word & 0xFF));
        put16(out, quint32(w.hafsAyah));
        out.append(char(w.hafsWord & 0xFF));
    }
    for (quint16 owner : page.owners)
        put16(out, owner);
    out.append(char(page.cuts.size() & 0xFF));
    for (const MushafWordCutEntry& cut : page.cuts) {
        put16(out, quint32(cut.contour));
        put16(out, quint32(cut.first));
        put16(out, quint32(cut.second));
        put16(out, quint32(cut.points.size()));
        for (const QPoint& p : cut.points) {
            // Coordinates are signed: -1 is written as four 0xFF bytes, and the reader gets it
            // back by casting through qint32.
            put32(out, quint32(qint32(p.x())));
            put32(out, quint32(qint32(p.y())));
        }
    }
    return out;
}

} // namespace

quint32 mushafWordArtwork(QList<MushafWordArtworkPage> pages)
{
    std::sort(pages.begin(), pages.end(),
              [](const MushafWordArtworkPage& a, const MushafWordArtworkPage& b) { return a.page < b.page; });
    quint32 hash = 0x811C9DC5u;
    for (const MushafWordArtworkPage& p : pages) {
        feed(hash, quint32(p.page));
        feed(hash, p.contourCount);
        feed(hash, p.inkFingerprint);
    }
    return hash;
}

QByteArray encodeMushafWordAsset(const MushafWordAssetContent& content)
{
    QList<QByteArray> records;
    QMap<int, MushafWordArtworkPage> seen; // the later row of a page wins, as a reader reads it
    for (const MushafWordPageEntry& page : content.pages) {
        records.append(record(page));
        // Cut to 16 bits like the stored field, so that the computed artwork matches what a reader
        // works out: page 65537 counts as page 1.
        const int number = page.page & 0xFFFF;
        seen[number] = {number, quint32(page.owners.size() & 0xFFFF), page.inkFingerprint};
    }

    QByteArray out(kMushafWordMagic, 4);
    put16(out, quint32(content.format));
    put32(out, content.version);
    if (content.format == 1) {
        put16(out, quint32(content.pages.size()));
    } else {
        put32(out, content.reserved);
        put32(out, content.artwork.value_or(mushafWordArtwork(seen.values())));
        put16(out, quint32(content.pages.size()));
    }
    // Offsets count from the first record, not from the start of the file: records of 31 and 17
    // bytes get offsets 0 and 31.
    quint32 offset = 0;
    for (int i = 0; i < content.pages.size(); ++i) {
        put16(out, quint32(content.pages[i].page));
        put32(out, offset);
        put32(out, quint32(records[i].size()));
        offset += quint32(records[i].size());
    }
    for (const QByteArray& r : records)
        out += r;
    return out;
}

} // namespace sq
