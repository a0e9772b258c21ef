/*
 * Checks MushafPackFile on packs built in memory and written to a temporary folder: which bytes it
 * refuses to open, what a sound pack yields, and how reads behave when queued, after the file
 * shrinks and after close. Wrong indexes are spelled out by hand through mushafPackWithIndex,
 * while mushafPackBytes computes a matching one. packOpenFailure and futureFailure turn a
 * MushafPackError into its message and success into an empty string, so the tests compare texts.
 */
#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/mushaf_pack/testing/mushaf_pack_writer.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::MushafPackSpec;
using sq::testing::mushafPackBytes;
using sq::testing::mushafPackWithIndex;

namespace {

// The QFile closes on return, so the bytes are on disk before the path is opened as a pack. An
// existing file of that name is truncated.
QString writePackFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A failed open is rethrown from the future here; packOpenFailure relies on that.
std::shared_ptr<MushafPackFile> openPackOrFail(const QString& path)
{
    QFuture<std::shared_ptr<MushafPackFile>> f = MushafPackFile::open(path);
    f.waitForFinished();
    return f.result();
}

// The message of the open's failure, or empty when it opened.
QString packOpenFailure(const QString& path)
{
    try {
        openPackOrFail(path);
    } catch (const MushafPackError& e) {
        return e.message();
    }
    return {};
}

// Waiting rethrows the stored exception, so the value is never needed. An empty result means the
// future succeeded.
template <class T>
QString futureFailure(QFuture<T> f)
{
    try {
        f.waitForFinished();
    } catch (const MushafPackError& e) {
        return e.message();
    }
    return {};
}

const QString kPageKey = QStringLiteral("assets/images/mushaf_libya/pages_svgz/003.svgz");

} // namespace

// Qt Test runs the private slots as tests and feeds refusesMalformedPacks one row at a time from
// the _data slot.
class TestMushafPackFile : public QObject
{
    Q_OBJECT

private slots:
    void refusesMalformedPacks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Matched as a prefix, so a row giving only "not a mushaf pack" also accepts a message
        // with more detail after it.
        QTest::addColumn<QString>("failure");
        const QByteArray manifest = "{}";
        // Nine bytes of magic and three of the four length bytes, one short of a full header. The
        // explicit 12 keeps the zero bytes, at which a plain C string would end.
        QTest::newRow("12 bytes") << QByteArray("RIDUZODU1\0\0\0", 12) << "not a mushaf pack";
        QTest::newRow("other magic") << mushafPackWithIndex(R"({"manifest.json":[0,2,""]})", manifest, "RIDUZODU3")
                                     << "not a mushaf pack";
        // A length of zero leaves an empty index text, which is not JSON.
        QTest::newRow("N = 0") << mushafPackWithIndex("", manifest) << "not a mushaf pack: index: ";
        QTest::newRow("index not an object") << mushafPackWithIndex("[]", manifest) << "not a mushaf pack: index: not an object";
        // An entry needs three elements: offset, length and a string.
        QTest::newRow("two elements") << mushafPackWithIndex(R"({"manifest.json":[0,2]})", manifest)
                                      << "not a mushaf pack: bad entry: manifest.json";
        // 0.0 is whole in value, but a number written with a fraction is still refused as an
        // offset.
        QTest::newRow("offset 3.0") << mushafPackWithIndex(R"({"manifest.json":[0.0,2,""]})", manifest)
                                    << "not a mushaf pack: bad entry: manifest.json";
        QTest::newRow("no manifest") << mushafPackBytes({.manifest = std::nullopt, .members = {{kPageKey, "x"}}})
                                     << "no such entry: manifest.json";
        QTest::newRow("manifest not an object") << mushafPackWithIndex(R"({"manifest.json":[0,2,""]})", "[]")
                                                << "not a mushaf pack: manifest: not an object";
        // Bounds the container alone would let through.
        QTest::newRow("entry past the end") << mushafPackWithIndex(R"({"manifest.json":[0,3,""]})", manifest)
                                            << "not a mushaf pack";
        // Counted from the start of the data, -1 would point at the last byte of the index.
        QTest::newRow("negative offset") << mushafPackWithIndex(R"({"manifest.json":[-1,2,""]})", manifest)
                                         << "not a mushaf pack";
        // Both numbers are the largest qint64. Their sum would wrap to -2, so a bounds check that
        // simply added them could pass.
        QTest::newRow("offset + length overflow")
            << mushafPackWithIndex(R"({"manifest.json":[9223372036854775807,9223372036854775807,""]})", manifest)
            << "not a mushaf pack";
        QByteArray pastFile = mushafPackWithIndex(R"({"manifest.json":[0,2,""]})", manifest);
        // Bytes 9 to 12 hold the length, lowest first. The index is 26 bytes long, so this turns
        // 26 into 255 in a file of 41 bytes.
        pastFile[9] = char(0xFF); // N far beyond the file
        QTest::newRow("N past the file") << pastFile << "not a mushaf pack";
        QByteArray huge = pastFile;
        // Together with the 0xFF already in the low byte, the length becomes 0x7F0000FF, or
        // 2130706687.
        huge[12] = char(0x7F); // N near 2 GiB: refused before anything that size is read
        QTest::newRow("N over the cap") << huge << "not a mushaf pack";
        // Begins with "assets/", so a check of the prefix alone would let it through.
        QTest::newRow("name leaving the assets") << mushafPackBytes({.members = {{"assets/../../etc/passwd", "x"}}})
                                                 << "not a mushaf pack: bad member name";
        QTest::newRow("name outside the assets") << mushafPackBytes({.members = {{"/tmp/x", "x"}}})
                                                 << "not a mushaf pack: bad member name";
    }

    void refusesMalformedPacks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString path = writePackFile(dir, "bad.pack", bytes);
        const QString got = packOpenFailure(path);
        QVERIFY2(got.startsWith(failure), qPrintable(got));
        // The file was closed: it can be removed and replaced at once.
        QVERIFY(QFile::remove(path));
    }

    void truncatedPackNeverOpens()
    {
        const QByteArray whole = mushafPackBytes({.members = {{kPageKey, "page bytes"}}});
        QTemporaryDir dir;
        // Tries each length from the empty file to one byte short, so the cut falls in the magic,
        // the length, the index and the data in turn.
        for (qsizetype cut = 0; cut < whole.size(); ++cut)
            QCOMPARE(packOpenFailure(writePackFile(dir, "cut.pack", whole.first(cut))).isEmpty(), false);
        // The control: without it, a reader that refused everything would pass the loop.
        QCOMPARE(packOpenFailure(writePackFile(dir, "cut.pack", whole)), QString());
    }

    void bothMagicsOpenToEqualPacks()
    {
        QTemporaryDir dir;
        MushafPackSpec spec{.manifest = JsonObject{{"oid", "pack-1"}, {"seq", 4}}, .members = {{kPageKey, "art"}}};
        const auto one = openPackOrFail(writePackFile(dir, "1.pack", mushafPackBytes(spec)));
        // Only the magic changes, and to one of the same length, so the entries and the data start
        // must come out equal.
        spec.magic = "RIDUZODU2";
        const auto two = openPackOrFail(writePackFile(dir, "2.pack", mushafPackBytes(spec)));
        QCOMPARE(one->entries(), two->entries());
        QCOMPARE(one->dataStart(), two->dataStart());
        QCOMPARE(one->manifest(), two->manifest());
        QCOMPARE(one->oid(), std::optional<QString>("pack-1"));
        QCOMPARE(two->manifest().intAt("seq"), std::optional<int>(4));
    }

    void readsMembersFromTheDataRegion()
    {
        QTemporaryDir dir;
        // The manifest goes in as an ordinary member, which stores its exact text: {"a":1} is the
        // seven bytes expected below.
        const auto pack = openPackOrFail(writePackFile(
            dir, "p.pack", mushafPackBytes({.manifest = std::nullopt, .members = {{"manifest.json", "{\"a\":1}"}, {kPageKey, "page three"}}})));
        // Offset 0 is the first byte after the index.
        QCOMPARE(pack->entries().first().second, (MushafPackEntry{0, 7}));
        QFuture<QByteArray> page = pack->read(kPageKey);
        QCOMPARE(page.result(), QByteArray("page three"));
        QVERIFY(pack->contains(kPageKey));
        QVERIFY(!pack->contains("assets/none"));
        QCOMPARE(pack->readJson().result().intAt("a"), std::optional<int>(1));
        // A manifest without "oid" still opens and gives an empty optional.
        QCOMPARE(pack->oid(), std::nullopt);
    }

    void queuedReadsAnswerInOrderAndSurviveAFailure()
    {
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> members;
        // Sizes run from 1001 to 1040 and the fill letter changes from one member to the next, so
        // a swapped answer shows in both length and content.
        for (int i = 1; i <= 40; ++i)
            members.append({QStringLiteral("assets/m/%1.bin").arg(i), QByteArray(1000 + i, char('a' + i % 26))});
        const auto pack = openPackOrFail(writePackFile(dir, "p.pack", mushafPackBytes({.members = members})));
        QList<QFuture<QByteArray>> reads;
        QList<int> finished;
        for (const auto& [name, bytes] : members) {
            const int at = int(reads.size());
            // The list has no lock, so this relies on the reads finishing one after another. The
            // returned future finishes only after the append.
            reads.append(pack->read(name).then(QtFuture::Launch::Sync, [at, &finished](QByteArray b) {
                finished.append(at); // continuations run where the read finished: one at a time
                return b;
            }));
        }
        // Asked for behind the forty reads; its failure must not keep the read queued after it
        // from answering.
        QCOMPARE(futureFailure(pack->read("assets/m/none.bin")), QString("no such entry: assets/m/none.bin"));
        QFuture<QByteArray> after = pack->read(members.first().first);
        // Taking each result also waits for its continuation, so the list of finished reads is
        // complete before it is compared.
        for (qsizetype i = 0; i < reads.size(); ++i)
            QCOMPARE(reads[i].result(), members[i].second);
        QCOMPARE(after.result(), members.first().second);
        QList<int> inOrder;
        for (int i = 0; i < reads.size(); ++i)
            inOrder.append(i);
        QCOMPARE(finished, inOrder);
    }

    // A pack cut short after it was opened: reading the member fails, it is never the bytes
    // that were left.
    void aPackCutShortAfterOpeningFailsTheRead()
    {
        QTemporaryDir dir;
        // A member larger than the file's read buffer, so the cut is not read from memory.
        const QString path = writePackFile(dir, "p.pack", mushafPackBytes({.members = {{kPageKey, QByteArray(200000, 'p')}}}));
        const auto pack = openPackOrFail(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        MushafPackEntry page;
        // The entries are name and position pairs; the position is needed to work out where to cut
        // the file.
        for (const auto& [name, entry] : pack->entries())
            if (name == kPageKey)
                page = entry;
        // The cut takes three bytes, so a longer member is needed for the new end to fall inside
        // it: 199997 of the 200000 bytes stay.
        QVERIFY(page.length > 4);
        // The file now ends inside the member.
        QVERIFY(file.resize(pack->dataStart() + page.offset + page.length - 3));
        file.close();
        // Opening had already succeeded, so the shortfall can only show up when the member is
        // read.
        QCOMPARE(futureFailure(pack->read(kPageKey)), QString("cannot read mushaf pack: the file is cut short"));
    }

    void readsAfterCloseFail()
    {
        QTemporaryDir dir;
        const auto pack = openPackOrFail(writePackFile(dir, "p.pack", mushafPackBytes({.members = {{kPageKey, "x"}}})));
        // Asked for before the close, so it must still deliver its bytes.
        QFuture<QByteArray> before = pack->read(kPageKey);
        // Not waited for yet: the next read must fail as soon as the close has been requested,
        // whether or not it has finished.
        QFuture<void> closed = pack->close();
        QCOMPARE(futureFailure(pack->read(kPageKey)), QString("mushaf pack is closed"));
        QCOMPARE(before.result(), QByteArray("x"));
        closed.waitForFinished();
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMushafPackFile)
#include "tst_mushaf_pack_file.moc"
