// The word asset reader over files its writer makes: the header and table checks, page
// records, duplicate rows, the artwork number, owners and cuts, starred words and spoken
// positions, and files damaged anywhere in their header and table.

#include "data/mushaf_words/format/mushaf_word_format.h"
#include "data/mushaf_words/mushaf_word_asset.h"

#include <QtTest/QTest>

#include <functional>

using namespace sq;

namespace {

// Four contours on one word each, the last one a star of the second word, and no cut.
MushafWordPageEntry smallPage(int page, quint32 fingerprint = 0x1234)
{
    MushafWordPageEntry p;
    p.page = page;
    p.inkFingerprint = fingerprint;
    // The first three numbers form the word's key and the fourth is its hafsAyah, as
    // readsPageRecords() reads them back.
    p.words = {{2, 255, 1, 255, 1}, {2, 255, 2, 255, 2}};
    // One entry per contour, counting words from 1: contours 0 and 1 belong to words 1 and 2,
    // contour 2 to none, and contour 3 is 0x8002, the star bit plus word 2.
    p.owners = {1, 2, kMushafOwnerNone, quint16(kMushafOwnerStar | 2)};
    return p;
}

MushafWordAssetContent smallAsset(int format = 2)
{
    MushafWordAssetContent content;
    content.format = format;
    content.version = 3;
    MushafWordPageEntry cut = smallPage(9, 77);
    // Page 9 differs from page 4 in fingerprint and contour count (3 against 4), so the two cannot
    // be mixed up unnoticed.
    cut.owners = {1, kMushafOwnerSpecial, 0};
    // Contour 2, which no word owns, is cut between words 0 and 1. Cuts count words from 0,
    // whereas owner entries count them from 1.
    cut.cuts = {{2, 0, 1, {{10, -20}, {30, 40}, {-5, 6}}}};
    content.pages = {smallPage(4), cut};
    return content;
}

// Makes a file with no page records, cut or padded with zeros to the given size. The encoder
// writes a count of 0, so for format 1 the wanted count is patched in as two little-endian bytes
// at 10 and 11; format 2 ignores n.
QByteArray header(int format, quint32 n, qsizetype size)
{
    MushafWordAssetContent content;
    content.format = format;
    QByteArray bytes = encodeMushafWordAsset(content);
    bytes.resize(size, '\0');
    // Below 12 bytes the count field is not wholly there, and patching it would write past the
    // end.
    if (format == 1 && size >= 12) {
        bytes[10] = char(n & 0xFF);
        bytes[11] = char(n >> 8);
    }
    return bytes;
}

// Overwrites four bytes, lowest first: 0xFFFFFFF0 becomes F0 FF FF FF. The caller makes sure that
// at + 3 lies inside the array.
void put32(QByteArray& bytes, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

// What an outside file may do: parse or fail with a format error, then give each page or a
// range error, and verify or fail with either error. Nothing else, and no read out of bounds.
QString readWhole(const QByteArray& bytes)
{
    std::shared_ptr<const MushafWordAsset> asset;
    // Only the two named error types are caught in this helper. Another exception escapes and
    // fails the test, which is the point of calling it on damaged input.
    try {
        asset = MushafWordAsset::parse(bytes);
    } catch (const MushafWordFormatError&) {
        return QStringLiteral("format");
    }
    // Each page has its own handler, so an unreadable page does not keep the following ones from
    // being tried.
    for (int page : asset->pages()) {
        try {
            (void)asset->page(page);
        } catch (const MushafWordRangeError&) {
        }
    }
    try {
        // The two lookups after this run only when the check passes, as on a file that would be
        // accepted for use.
        asset->verify();
        (void)asset->starredWords();
        (void)asset->spokenIndexForTiming(2, 255, 2);
    } catch (const MushafWordFormatError&) {
    } catch (const MushafWordRangeError&) {
    }
    return QStringLiteral("parsed");
}

// The 32-bit FNV-1a hash over each value's four bytes, lowest first; the product wraps in unsigned
// arithmetic, as the hash needs. It is computed here apart from the reader, so a mistake there is
// not repeated in the expected number.
quint32 fnv(const QList<quint32>& values)
{
    quint32 hash = 0x811C9DC5u;
    for (quint32 v : values)
        for (int i = 0; i < 4; ++i) {
            hash ^= (v >> (8 * i)) & 0xFF;
            hash *= 0x01000193u;
        }
    return hash;
}

} // namespace

class TestMushafWordAsset : public QObject
{
    Q_OBJECT

private slots:
    // An empty error means that the bytes must parse; otherwise the message must match exactly.
    void checksHeaderAndTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        // Twelve bytes are the whole header of format 1, so this is the smallest file that parses.
        QTest::newRow("empty format 1 parses") << header(1, 0, 12) << QString();
        QTest::newRow("11 bytes") << header(1, 0, 11) << u"not a mushaf word asset"_qs;
        QByteArray magic = header(1, 0, 12);
        magic[3] = 'X';
        QTest::newRow("other magic") << magic << u"not a mushaf word asset"_qs;
        // The header of format 2 takes 20 bytes, so this one is a single byte short.
        QTest::newRow("format 2 in 19 bytes") << header(2, 0, 19) << u"word asset header cut short"_qs;
        QByteArray same = header(2, 0, 19);
        // Byte 4 is the format number. Read as format 1, the header ends at byte 12 and the seven
        // bytes after it are no error.
        same[4] = 1;
        QTest::newRow("the same 19 bytes as format 1") << same << QString();
        QByteArray zero = header(1, 0, 12);
        zero[4] = 0;
        QTest::newRow("format 0") << zero << u"word asset format 0"_qs;
        QByteArray three = header(1, 0, 12);
        three[4] = 3;
        QTest::newRow("format 3") << three << u"word asset format 3"_qs;
        // Two rows of 10 bytes need 20, and only 19 follow the header.
        QTest::newRow("table cut short") << header(1, 2, 12 + 19) << u"word asset table cut short"_qs;

        const QByteArray good = encodeMushafWordAsset(smallAsset());
        QTest::newRow("written file") << good << QString();
        QByteArray longer = good;
        // A row is a 2-byte page number, a 4-byte offset and a 4-byte length, so the second row's
        // length is at 20 + 10 + 6 = 36. A length equal to the whole file, counted from an offset
        // past the header, must overrun the end.
        put32(longer, 20 + 10 + 6, quint32(good.size())); // the second row's length
        QTest::newRow("page outside the file") << longer << u"word asset page outside the file"_qs;
        QByteArray huge = good;
        // In 32 bits, 0xFFFFFFF0 plus a length of 32 would wrap to 16 and seem to lie inside the
        // file.
        put32(huge, 20 + 2, 0xFFFFFFF0u); // the first row's offset: no wrap-around in 64 bits
        QTest::newRow("offset near 2^32") << huge << u"word asset page outside the file"_qs;
        // The end of the last record equals the file size, and a bounds check that is off by one
        // would refuse it.
        QTest::newRow("last record ends the file") << good << QString();
    }

    void checksHeaderAndTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        try {
            const auto asset = MushafWordAsset::parse(bytes);
            // Reached only when parsing succeeded, so a row that expects an error fails here. In
            // the opposite case the handler compares the unexpected message with an empty text and
            // so shows it.
            QVERIFY2(error.isEmpty(), "parsed");
        } catch (const MushafWordFormatError& e) {
            QCOMPARE(e.message(), error);
        }
    }

    void emptyFileParsesButDoesNotVerify()
    {
        // Parsing accepts a table without rows; that a usable asset must have pages is a rule of
        // verify() alone.
        const auto asset = MushafWordAsset::parse(header(1, 0, 12));
        QVERIFY(asset->pages().isEmpty());
        // A page the table does not list gives a null pointer, not an exception.
        QVERIFY(!asset->page(1));
        try {
            asset->verify();
            // QFAIL returns from the slot and is reached only if the line before it did not throw.
            QFAIL("verified");
        } catch (const MushafWordFormatError& e) {
            QCOMPARE(e.message(), u"word asset has no pages"_qs);
        }
    }

    void readsPageRecords()
    {
        const auto asset = MushafWordAsset::parse(encodeMushafWordAsset(smallAsset()));
        QCOMPARE(asset->pages(), (QList<int>{4, 9}));
        QCOMPARE(asset->version(), 3);
        const MushafPageWordsPtr page = asset->page(4);
        QVERIFY(page);
        // Both requests must give the same object, so the page is decoded once and then shared.
        QCOMPARE(page, asset->page(4)); // kept
        QCOMPARE(page->contourCount, 4);
        QCOMPARE(page->inkFingerprint, 0x1234u);
        // The page keeps the raw entries beside the lists made from them: 0x8002 stays as it was
        // written.
        QCOMPARE(page->owners, (QList<quint16>{1, 2, 0, 0x8002}));
        QCOMPARE(page->words.size(), 2);
        QCOMPARE(page->words[1].key, (MushafWordKey{2, 255, 2}));
        QCOMPARE(page->words[1].hafsAyah, 255);
        // The lists hold contour numbers from 0. Entry 1 at contour 0 goes to words[0] as primary,
        // and entry 0x8002 at contour 3 goes to words[1] as secondary.
        QCOMPARE(page->words[0].primary, QList<int>{0});
        QCOMPARE(page->words[1].primary, QList<int>{1});
        QCOMPARE(page->words[1].secondary, QList<int>{3});
        QVERIFY(!asset->page(5));
        asset->verify();
    }

    void keysReadAsText()
    {
        const MushafWordKey key{2, 255, 3};
        QCOMPARE(key.toString(), u"2:255:3"_qs);
        // Equal keys must hash alike, or the lookup in the QHash below would miss.
        QCOMPARE(qHash(key), qHash(MushafWordKey{2, 255, 3}));
        QVERIFY(key != (MushafWordKey{2, 255, 4}));
        QHash<MushafWordKey, int> byKey{{key, 1}};
        QCOMPARE(byKey.value({2, 255, 3}), 1);
    }

    void laterRowOfAPageWins()
    {
        MushafWordAssetContent content;
        // The second row for page 5 has its own fingerprint and a third word, so both the header
        // and the words of the returned page show which row was read.
        MushafWordPageEntry second = smallPage(5, 2);
        second.words.append({3, 1, 1, 1, 1});
        content.pages = {smallPage(5, 1), smallPage(7), second};
        const auto asset = MushafWordAsset::parse(encodeMushafWordAsset(content));
        // The repeated page is listed once, in ascending order.
        QCOMPARE(asset->pages(), (QList<int>{5, 7}));
        QCOMPARE(asset->page(5)->inkFingerprint, 2u);
        QCOMPARE(asset->page(5)->words.size(), 3);
        // A duplicate row is not damage: the full check passes.
        asset->verify();
    }

    void artworkNamesThePages()
    {
        MushafWordAssetContent content = smallAsset(1);
        // Format 1 gives the version a hundredfold, so 7 reads as 700, while the 3 written in
        // format 2 reads back as 3 in readsPageRecords(). The artwork number of this format is
        // worked out from the pages.
        content.version = 7;
        const auto asset = MushafWordAsset::parse(encodeMushafWordAsset(content));
        QCOMPARE(asset->version(), 700);
        // Pages ascending: number, contour count, fingerprint.
        QCOMPARE(asset->artwork(), fnv({4, 4, 0x1234, 9, 3, 77}));
        asset->verify();

        MushafWordAssetContent other = smallAsset(2);
        // One off from the number the pages give. Parsing takes the stated number as it is and
        // artwork() returns it; only verify() compares it with the pages.
        other.artwork = fnv({4, 4, 0x1234, 9, 3, 77}) + 1;
        const auto mismatched = MushafWordAsset::parse(encodeMushafWordAsset(other));
        QCOMPARE(mismatched->artwork(), other.artwork.value());
        try {
            mismatched->verify();
            QFAIL("verified");
        } catch (const MushafWordFormatError& e) {
            QCOMPARE(e.message(), u"word asset artwork does not match its pages"_qs);
        }
    }

    void ownerEntriesName1BasedWords_data()
    {
        QTest::addColumn<quint16>("entry");
        QTest::addColumn<QList<int>>("primary");
        QTest::addColumn<QList<int>>("secondary");
        QTest::addColumn<bool>("readable");
        QTest::newRow("0x8003 star of the third") << quint16(0x8003) << QList<int>{} << QList<int>{0} << true;
        QTest::newRow("0x0003 own of the third") << quint16(0x0003) << QList<int>{0} << QList<int>{} << true;
        QTest::newRow("0x0000 no word") << quint16(0) << QList<int>{} << QList<int>{} << true;
        QTest::newRow("0xFFFF special") << quint16(0xFFFF) << QList<int>{} << QList<int>{} << true;
        // The star bit with word number 0 names no word and is an error, unlike a plain 0, which
        // means that the contour has no owner.
        QTest::newRow("0x8000 word 0") << quint16(0x8000) << QList<int>{} << QList<int>{} << false;
        // The page has three words, so 4 is the first number past them.
        QTest::newRow("0x0004 past the words") << quint16(4) << QList<int>{} << QList<int>{} << false;
    }

    void ownerEntriesName1BasedWords()
    {
        QFETCH(quint16, entry);
        QFETCH(QList<int>, primary);
        QFETCH(QList<int>, secondary);
        QFETCH(bool, readable);
        MushafWordAssetContent content;
        MushafWordPageEntry page;
        page.page = 1;
        page.words = {{1, 1, 1, 1, 1}, {1, 1, 2, 1, 2}, {1, 1, 3, 1, 3}};
        // A single contour carries the entry under test, so a list that names it holds just
        // contour 0.
        page.owners = {entry};
        content.pages = {page};
        const auto asset = MushafWordAsset::parse(encodeMushafWordAsset(content));
        for (int attempt = 0; attempt < 2; ++attempt) { // nothing is kept after a failure
            try {
                const MushafPageWordsPtr words = asset->page(1);
                // A row marked unreadable fails here if the page is returned after all; the
                // handler covers the opposite case.
                QVERIFY(readable);
                QCOMPARE(words->words[2].primary, primary);
                QCOMPARE(words->words[2].secondary, secondary);
            } catch (const MushafWordRangeError&) {
                QVERIFY(!readable);
            }
        }
    }

    void cutsAreSharedByTheirTwoWords()
    {
        MushafWordAssetContent content;
        MushafWordPageEntry page;
        page.page = 3;
        for (int w = 1; w <= 6; ++w)
            page.words.append({1, 2, w, 2, w});
        page.owners = {5, 0};
        // Contour 1 is cut between words 4 and 5 counted from 0, which are the fifth and sixth of
        // the six words above.
        page.cuts = {{1, 4, 5, {{100, 200}, {-300, 400}}}};
        content.pages = {page};
        const auto asset = MushafWordAsset::parse(encodeMushafWordAsset(content));
        const MushafPageWordsPtr words = asset->page(3);
        QCOMPARE(words->words[4].cuts.size(), 1);
        QCOMPARE(words->words[5].cuts.size(), 1);
        // Compares the pointers: both words refer to one cut, not to two equal ones.
        QCOMPARE(words->words[4].cuts[0], words->words[5].cuts[0]);
        const MushafWordCut& cut = *words->words[4].cuts[0];
        QCOMPARE(cut.first, 4);
        QCOMPARE(cut.second, 5);
        QCOMPARE(cut.contour, 1);
        QCOMPARE(cut.points, (QList<QPointF>{{100, 200}, {-300, 400}}));

        // With six words the last index is 5, so 6 is one too far. The file still parses, because
        // the cuts of a record are read only when its page is asked for.
        page.cuts[0].second = 6;
        content.pages = {page};
        const auto missing = MushafWordAsset::parse(encodeMushafWordAsset(content));
        QVERIFY_THROWS_EXCEPTION(MushafWordRangeError, missing->page(3));
    }

    void recordIsBoundedByTheFileNotItsLength()
    {
        const MushafWordAssetContent content = smallAsset();
        QByteArray bytes = encodeMushafWordAsset(content);
        // The first row's length is at 20 + 6 = 26. A length of 0 passes the table check, and the
        // page still reads in full, because reading stops at the end of the file and not at the
        // stated length.
        put32(bytes, 20 + 6, 0); // the first record's length
        const auto asset = MushafWordAsset::parse(bytes);
        QCOMPARE(asset->page(4)->words.size(), 2);

        // The last record cut short: its length says 0, its counts run past the end.
        QByteArray cut = encodeMushafWordAsset(content);
        // Without this the shortened file would already be refused by the table check, and the
        // reading of page 9 would not be reached.
        put32(cut, 20 + 10 + 6, 0);
        cut.chop(5);
        const auto shortened = MushafWordAsset::parse(cut);
        // Damage in one record leaves the other pages readable, while verify() fails for the file
        // as a whole.
        QCOMPARE(shortened->page(4)->words.size(), 2);
        QVERIFY_THROWS_EXCEPTION(MushafWordRangeError, shortened->page(9));
        QVERIFY_THROWS_EXCEPTION(MushafWordRangeError, shortened->verify());
    }

    void pageHoldingAnotherPageFailsTheCheck()
    {
        QByteArray bytes = encodeMushafWordAsset(smallAsset(1));
        // A 12-byte header and two rows of 10 bytes put the first record at byte 32; it begins
        // with the low byte of its page number.
        const qsizetype dataStart = 12 + 2 * 10;
        bytes[dataStart] = 8; // page 4's record says 8; the artwork reads the table's numbers
        const auto asset = MushafWordAsset::parse(bytes);
        try {
            asset->verify();
            QFAIL("verified");
        } catch (const MushafWordFormatError& e) {
            QCOMPARE(e.message(), u"word asset page 4 holds another page"_qs);
        }
    }

    void format1ArtworkReadsInsideTheFile()
    {
        // The record's length is 0, so only its count and fingerprint lie past the end.
        MushafWordAssetContent content = smallAsset(1);
        QByteArray bytes = encodeMushafWordAsset(content);
        // A length of 0 lets the second row pass the table check, which leaves the refusal to the
        // reading of its count and fingerprint.
        put32(bytes, 12 + 10 + 6, 0);
        // The header (12), the table (20) and page 4's record (10 fixed bytes, two words of 7,
        // four owners of 2, so 32) make 64, and 1 + 4 more keep five bytes of page 9's record.
        // Format 1 derives its artwork number from the records while parsing, so parse() itself
        // must notice the end.
        bytes.truncate(12 + 20 + smallPage(4).owners.size() * 2 + 10 + 2 * 7 + 1 + 4);
        try {
            (void)MushafWordAsset::parse(bytes);
            QFAIL("parsed");
        } catch (const MushafWordFormatError& e) {
            QCOMPARE(e.message(), u"word asset page outside the file"_qs);
        }
    }

    void spokenPositionsLeaveOutTheStarredWord_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("spoken");
        QTest::newRow("2:233 first word") << 2 << 233 << 1 << 1;
        // The asset below holds no word of 2:233, yet position 3 gives 2: the reader treats this
        // ayah by a fixed rule.
        QTest::newRow("2:233 third word") << 2 << 233 << 3 << 2;
        // The asset stars word 2 of this ayah, and the position still stays 3, since the star is
        // not consulted here.
        QTest::newRow("2:234 whatever the asset says") << 2 << 234 << 3 << 3;
        // The star is word 4 of 3:7, so position 5 is lowered by one to 4. Positions up to and
        // including the star stay as they are, and positions 4 and 5 therefore both give 4.
        QTest::newRow("after the star") << 3 << 7 << 5 << 4;
        QTest::newRow("the star itself") << 3 << 7 << 4 << 4;
        QTest::newRow("before the star") << 3 << 7 << 2 << 2;
        QTest::newRow("an ayah without a star") << 3 << 8 << 5 << 5;
    }

    void spokenPositionsLeaveOutTheStarredWord()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, position);
        QFETCH(int, spoken);
        MushafWordAssetContent content;
        MushafWordPageEntry page;
        page.page = 50;
        page.words = {{3, 7, 4, 7, 4}, {3, 8, 1, 8, 1}, {2, 234, 2, 234, 2}};
        // Contour 0 is a star of the first word (3:7:4), contour 1 an ordinary part of the second
        // (3:8:1) and contour 2 a star of the third (2:234:2).
        page.owners = {quint16(kMushafOwnerStar | 1), 2, quint16(kMushafOwnerStar | 3)};
        content.pages = {page};
        const auto asset = MushafWordAsset::parse(encodeMushafWordAsset(content));
        // The map goes from surah and ayah to the number of the starred word within that ayah.
        QCOMPARE(asset->starredWords().value({3, 7}), 4);
        QCOMPARE(asset->spokenIndexForTiming(surah, ayah, position), spoken);
    }

    void damagedFilesFailCleanly()
    {
        for (int format : {1, 2}) {
            const QByteArray good = encodeMushafWordAsset(smallAsset(format));
            // Tries each prefix, from the empty array to the complete file.
            for (qsizetype n = 0; n <= good.size(); ++n)
                (void)readWhole(good.left(n));
            // End of the table: 12 + 20 = 32 in format 1 and 20 + 20 = 40 in format 2.
            const qsizetype table = (format == 1 ? 12 : 20) + 2 * 10;
            QList<int> everyValue;
            for (int v = 0; v < 256; ++v)
                everyValue.append(v);
            // The extremes of a byte and the two values on either side of its top bit; a full
            // sweep of the records would cost 256 reads for each byte.
            const QList<int> someValues{0, 1, 0x7F, 0x80, 0xFF};
            for (qsizetype at = 0; at < good.size(); ++at) {
                // Every value in the header and table, a few in the records.
                const QList<int>& values = at < table ? everyValue : someValues;
                for (int v : values) {
                    // A fresh copy each time, so exactly one byte is changed. The text readWhole()
                    // returns is dropped, since either outcome is fine as long as nothing else is
                    // thrown.
                    QByteArray changed = good;
                    changed[at] = char(v);
                    (void)readWhole(changed);
                }
            }
        }
    }
};

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestMushafWordAsset)
#include "tst_mushaf_word_asset.moc"
