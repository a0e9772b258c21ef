/*
 * Follows a page patch through its two stages, staged and active. stageNewest() picks a row,
 * downloads its pack, checks the pack's manifest against the row and writes a JSON record;
 * activate() later promotes a staged pack of the running build, opens the active one, or drops
 * what does not fit. A stage is therefore a pack and a record that have to agree, and the tests
 * plant both with putStage() or write one by hand to break the pair. serveRow() puts a patch on
 * the loopback server and gives the row that describes it. Folders, server and client are new for
 * each test.
 */
#include "packages/mushaf_pack/page_patches.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/mushaf_pack/testing/mushaf_pack_writer.h"

#include "core/net/qt_http_client.h"
#include "packages/mushaf_pack/tests/pack_test_files.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;
using sq::testing::packTestAwait;
using sq::testing::packTestFileBytes;
using sq::testing::packTestPutFile;
using sq::testing::TempAppFolders;

namespace {

// Default for both base and artwork, so a plain PatchSpec is a patch that leaves the artwork as it
// was.
const QString kPatchBase = QStringLiteral("0000abcd");
// The running build in these tests. A record that names another one is not activated.
const QString kPatchBuild = QStringLiteral("2.0.0+78");

// Describes a patch pack; the defaults give one that can be staged. The words flag and the words
// member are separate so that a test can make the manifest promise a member the pack lacks.
struct PatchSpec
{
    QString oid = QStringLiteral("patch-2");
    qint64 seq = 2;
    QString base = kPatchBase;
    QString artwork = kPatchBase;
    bool words = false;
    bool wordsMember = false;
};

// The same spec is expected to give the same bytes each time, because tests compare a staged file
// with a second call.
QByteArray patchPackBytes(const PatchSpec& p)
{
    sq::testing::MushafPackSpec spec;
    JsonObject manifest{{"oid", p.oid}, {"seq", p.seq}, {"base", p.base}, {"artwork", p.artwork}};
    // When unset the key is left out of the manifest, not written as false.
    if (p.words)
        manifest.insert(QStringLiteral("words"), true);
    spec.manifest = manifest;
    spec.members = {{QStringLiteral("assets/images/mushaf_libya/pages_svgz/003.svgz"), QByteArray(4000, 'g')}};
    if (p.wordsMember)
        spec.members.append({kPagePatchWordsMember, QByteArray("words")});
    return sq::testing::mushafPackBytes(spec);
}

// Compared byte for byte with the record on disk, so a change in how records are written shows up
// here.
QByteArray recordText(const QString& oid, qint64 seq, const QString& build, const QString& artwork = kPatchBase)
{
    return JsonValue(JsonObject{{"oid", oid}, {"seq", seq}, {"build", build}, {"artwork", artwork}}).toJson();
}

} // namespace

class TestPagePatches : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempAppFolders> m_folders;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QtHttpClient> m_http;

    QString folder() const { return m_folders->appSupport() + "/mushaf_patch"; }
    // The stage name takes the place of a pack id, so the pack gets a hashed file name while its
    // record keeps the plain stage name.
    QString packOf(const QString& stage) const { return folder() + '/' + opaqueLocalName(stage); }
    QString recordOf(const QString& stage) const { return folder() + '/' + stage + ".json"; }

    // Serves the patch at /p/<oid> and gives its row.
    PagePatchRow serveRow(const PatchSpec& p, const QString& rowArtwork = {})
    {
        // Size and digest are taken from the bytes actually served, so a row is refused only for
        // what a test changes afterwards.
        const QByteArray bytes = patchPackBytes(p);
        m_server->setReply("/p/" + p.oid.toUtf8(), HttpReply::ok(bytes));
        PagePatchRow row;
        row.oid = p.oid;
        row.app = QStringLiteral("quran");
        row.seq = p.seq;
        row.bytes = bytes.size();
        row.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        row.base = p.base;
        // A separate value lets the row name an artwork that the pack's own manifest does not.
        row.artwork = rowArtwork.isEmpty() ? p.artwork : rowArtwork;
        row.sources = {m_server->url("/p/" + p.oid).toString()};
        return row;
    }
    // A stage as a past check or launch left it.
    void putStage(const QString& stage, const PatchSpec& p, const QString& build)
    {
        packTestPutFile(packOf(stage), patchPackBytes(p));
        // Pack and record agree on oid, seq and artwork; only the build is the caller's choice.
        packTestPutFile(recordOf(stage), recordText(p.oid, p.seq, build, p.artwork));
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<TempAppFolders>();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
    }
    void cleanup()
    {
        m_http.reset();
        m_server.reset();
        // The folders go last, after the client that could still be writing into them.
        m_folders.reset();
    }

    void stagesTheNewestRowWithItsRecord()
    {
        PagePatches patches(folder(), *m_http);
        PatchSpec older;
        older.oid = "patch-1";
        // Both patches are served, so the lack of a request for patch-1 comes from the choice by
        // seq and not from a missing reply.
        older.seq = 1;
        const PagePatchRow one = serveRow(older);
        const PagePatchRow two = serveRow(PatchSpec{});
        QCOMPARE(packTestAwait(patches.stageNewest({one, two}, kPatchBuild, kPatchBase)), true);
        QCOMPARE(packTestFileBytes(recordOf(kPagePatchStaged)), recordText("patch-2", 2, kPatchBuild));
        QVERIFY(!QFile::exists(recordOf(kPagePatchStaged) + ".part"));
        QCOMPARE(packTestFileBytes(packOf(kPagePatchStaged)), patchPackBytes(PatchSpec{}));
        QCOMPARE(m_server->requestCount("/p/patch-1"), 0);
        // The same row again: nothing newer.
        QCOMPARE(packTestAwait(patches.stageNewest({two}, kPatchBuild, kPatchBase)), false);
        QCOMPARE(m_server->requestCount("/p/patch-2"), 1);
    }

    void rowsThatAreNotStaged_data()
    {
        // Picks the one change that rowsThatAreNotStaged() makes to an otherwise stageable row.
        QTest::addColumn<int>("which");
        QTest::newRow("seq equal to the active record's") << 0;
        QTest::newRow("another base, higher seq") << 1;
        QTest::newRow("another app") << 2;
        QTest::newRow("no size") << 3;
        QTest::newRow("a digest that is not 64 hex digits") << 4;
    }

    void rowsThatAreNotStaged()
    {
        QFETCH(int, which);
        PatchSpec active;
        active.seq = 2;
        putStage(kPagePatchActive, active, kPatchBuild);
        PatchSpec next;
        next.oid = "patch-3";
        // The active record has seq 2. Case 0 offers 2 again, while the others offer 3 and so have
        // to fail for their own reason.
        next.seq = which == 0 ? 2 : 3;
        if (which == 1)
            next.base = "0000ffff";
        PagePatchRow row = serveRow(next);
        if (which == 2)
            row.app = "hadith";
        if (which == 3)
            row.bytes = 0;
        // Still 64 characters, so a check of the length alone would let it through.
        if (which == 4)
            row.sha256 = row.sha256.left(63) + 'g';
        PagePatches patches(folder(), *m_http);
        QCOMPARE(packTestAwait(patches.stageNewest({row}, kPatchBuild, kPatchBase)), false);
        // These rows are turned down from their own fields and the active record, before anything
        // is downloaded.
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!QFile::exists(recordOf(kPagePatchStaged)));
    }

    void anUnusableNewestRowLeavesTheNextOne()
    {
        PatchSpec good;
        good.oid = "patch-3";
        good.seq = 3;
        PatchSpec bad;
        bad.oid = "patch-5";
        bad.seq = 5;
        PagePatchRow badRow = serveRow(bad);
        // The row with seq 5 would win on number but has an impossible size, so the choice falls
        // to seq 3 instead of ending with nothing staged.
        badRow.bytes = -1;
        PagePatches patches(folder(), *m_http);
        QCOMPARE(packTestAwait(patches.stageNewest({badRow, serveRow(good)}, kPatchBuild, kPatchBase)), true);
        QCOMPARE(packTestFileBytes(recordOf(kPagePatchStaged)), recordText("patch-3", 3, kPatchBuild));
    }

    void patchesThatDoNotMatchTheirRowAreRefused_data()
    {
        // These rows look stageable, so the pack is downloaded first and the mismatch is found in
        // its manifest or members.
        QTest::addColumn<int>("which");
        QTest::newRow("new artwork without the words member") << 0;
        QTest::newRow("words flagged, member missing") << 1;
        QTest::newRow("another oid in the pack") << 2;
        QTest::newRow("another seq in the pack") << 3;
        QTest::newRow("another artwork in the row") << 4;
    }

    void patchesThatDoNotMatchTheirRowAreRefused()
    {
        QFETCH(int, which);
        PatchSpec p;
        // The pack names new artwork but neither flags nor carries words, which only a patch on
        // unchanged artwork may do.
        if (which == 0)
            p.artwork = "0000beef";
        if (which == 1) {
            p.artwork = "0000beef";
            p.words = true;
        }
        // In case 4 the pack says 0000abcd and the row 0000beef; in the other cases both name the
        // same artwork.
        PagePatchRow row = serveRow(p, which == 4 ? QStringLiteral("0000beef") : QString());
        if (which == 2 || which == 3) {
            // The same bytes under a row that names something else.
            PatchSpec other = p;
            // The row still says patch-2 with seq 2, while the pack says patch-x or seq 7.
            if (which == 2)
                other.oid = "patch-x";
            else
                other.seq = 7;
            const QByteArray bytes = patchPackBytes(other);
            m_server->setReply("/p/" + p.oid.toUtf8(), HttpReply::ok(bytes));
            // Size and digest follow the new bytes, so the download itself succeeds and only the
            // manifest can give the mismatch away.
            row.bytes = bytes.size();
            row.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        }
        PagePatches patches(folder(), *m_http);
        // Has to be set before the call. The test also fails if the message does not come.
        QTest::ignoreMessage(QtDebugMsg, "page patch: refused (patch does not match its row)");
        QCOMPARE(packTestAwait(patches.stageNewest({row}, kPatchBuild, kPatchBase)), false);
        // The download had finished, so the refusal has to delete the pack too and not just leave
        // out the record.
        QVERIFY(!QFile::exists(packOf(kPagePatchStaged)));
        QVERIFY(!QFile::exists(recordOf(kPagePatchStaged)));
    }

    void aNewArtworkWithItsWordsIsStaged()
    {
        PatchSpec p;
        p.artwork = "0000beef";
        p.words = true;
        // Flag and member are both there, which is what lets a patch bring artwork other than its
        // base.
        p.wordsMember = true;
        PagePatches patches(folder(), *m_http);
        QCOMPARE(packTestAwait(patches.stageNewest({serveRow(p)}, kPatchBuild, kPatchBase)), true);
        QCOMPARE(packTestFileBytes(recordOf(kPagePatchStaged)), recordText("patch-2", 2, kPatchBuild, "0000beef"));
    }

    void aFailedDownloadLeavesNoRecord()
    {
        PagePatchRow row = serveRow(PatchSpec{});
        // The row stays right and only the reply changes, so the failure comes from the source.
        m_server->setReply("/p/patch-2", HttpReply::withStatus(503));
        PagePatches patches(folder(), *m_http);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("a source failed for a download: http-503"));
        QCOMPARE(packTestAwait(patches.stageNewest({row}, kPatchBuild, kPatchBase)), false);
        QVERIFY(!QFile::exists(recordOf(kPagePatchStaged)));
        // The patches' store keeps this state under the stage name, which it uses as a pack id.
        QCOMPARE(patches.store().stateOf(kPagePatchStaged).value().status, MushafPackStatus::failed);
    }

    void activationByBuild_data()
    {
        QTest::addColumn<QString>("stagedBuild"); // empty: no staged stage
        QTest::addColumn<QString>("activeBuild"); // empty: no active stage
        // The active patch has seq 1 and the staged one seq 2, so the number alone tells which
        // pack was opened.
        QTest::addColumn<qint64>("inUse");        // the seq of the pack in use, 0 for none
        QTest::newRow("nothing") << QString() << QString() << qint64(0);
        QTest::newRow("staged of another build is dropped") << QString("1.9.0+70") << QString() << qint64(0);
        QTest::newRow("active of another build is dropped") << QString() << QString("1.9.0+70") << qint64(0);
        QTest::newRow("active of this build") << QString() << kPatchBuild << qint64(1);
        QTest::newRow("staged of this build replaces the active") << kPatchBuild << kPatchBuild << qint64(2);
        QTest::newRow("staged of this build, no active") << kPatchBuild << QString() << qint64(2);
        // Only the staged pack is dropped; the active one of this build stays in use.
        QTest::newRow("staged of another build keeps the active") << QString("1.9.0+70") << kPatchBuild << qint64(1);
    }

    void activationByBuild()
    {
        QFETCH(QString, stagedBuild);
        QFETCH(QString, activeBuild);
        QFETCH(qint64, inUse);
        PatchSpec active;
        active.oid = "patch-1";
        active.seq = 1;
        if (!activeBuild.isEmpty())
            putStage(kPagePatchActive, active, activeBuild);
        if (!stagedBuild.isEmpty())
            putStage(kPagePatchStaged, PatchSpec{}, stagedBuild);
        PagePatches patches(folder(), *m_http);
        const std::shared_ptr<MushafPackFile> pack = packTestAwait(patches.activate(kPatchBuild));
        // No pack counts as 0. A pack whose seq cannot be read gives -1, which matches no row, so
        // it cannot pass for either.
        QCOMPARE(pack ? pack->manifest().int64At("seq").value_or(-1) : 0, inUse);
        // Holds for every row: a staged pack is either promoted or dropped, and never waits for
        // another launch.
        QVERIFY(!QFile::exists(packOf(kPagePatchStaged)));
        QVERIFY(!QFile::exists(recordOf(kPagePatchStaged)));
        // Pack and record stand or fall together, and they exist exactly when a pack is in use.
        QCOMPARE(QFile::exists(packOf(kPagePatchActive)), inUse != 0);
        QCOMPARE(QFile::exists(recordOf(kPagePatchActive)), inUse != 0);
        // The promoted pack brings its own record, which replaces that of patch-1.
        if (inUse == 2)
            QCOMPARE(packTestFileBytes(recordOf(kPagePatchActive)), recordText("patch-2", 2, kPatchBuild));
        // Closed here so that the file is no longer open when cleanup() resets the folders.
        if (pack)
            packTestAwait(pack->close());
    }

    void anActivePackOfAnotherOidIsDropped()
    {
        PatchSpec p;
        packTestPutFile(packOf(kPagePatchActive), patchPackBytes(p));
        // Seq and build fit, and only the oid differs from the pack's patch-2, so that alone has
        // to be enough to drop both files.
        packTestPutFile(recordOf(kPagePatchActive), recordText("patch-9", 2, kPatchBuild));
        PagePatches patches(folder(), *m_http);
        QVERIFY(!packTestAwait(patches.activate(kPatchBuild)));
        QVERIFY(!QFile::exists(packOf(kPagePatchActive)));
        QVERIFY(!QFile::exists(recordOf(kPagePatchActive)));
    }

    void aStagedRecordWithoutItsPackIsDroppedOnce()
    {
        // A record with no pack beside it: the build fits, so activate() tries to promote a file
        // that is not there.
        packTestPutFile(recordOf(kPagePatchStaged), recordText("patch-2", 2, kPatchBuild));
        PagePatches patches(folder(), *m_http);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^page patch: not applied \\(cannot promote the staged pack"));
        QVERIFY(!packTestAwait(patches.activate(kPatchBuild)));
        // Dropped with it, so the next launch is quiet and the next check may stage again.
        QVERIFY(!QFile::exists(recordOf(kPagePatchStaged)));
        QVERIFY(!packTestAwait(patches.activate(kPatchBuild)));
        // Had the record with seq 2 stayed, this row with seq 2 would not count as newer and the
        // patch could not be staged.
        QCOMPARE(packTestAwait(patches.stageNewest({serveRow(PatchSpec{})}, kPatchBuild, kPatchBase)), true);
    }

    void anUnreadableActivePackIsDropped()
    {
        // The record is in order, so the fault shows only when the file is opened; both files are
        // then dropped and no pack is returned.
        packTestPutFile(packOf(kPagePatchActive), "not a pack at all");
        packTestPutFile(recordOf(kPagePatchActive), recordText("patch-2", 2, kPatchBuild));
        PagePatches patches(folder(), *m_http);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^page patch: not applied \\(.*not a mushaf pack"));
        QVERIFY(!packTestAwait(patches.activate(kPatchBuild)));
        QVERIFY(!QFile::exists(packOf(kPagePatchActive)));
        QVERIFY(!QFile::exists(recordOf(kPagePatchActive)));
    }

    void manifestInfoIsRead()
    {
        const PagePatchInfo info = PagePatchInfo::fromManifest(
            JsonValue::parseOrThrow(R"({"seq":4,"base":"0000abcd","artwork":"0000beef","words":true})"));
        QCOMPARE(info.seq, 4);
        QCOMPARE(info.words, true);
        // Only a JSON true sets the flag: a 1 reads as false and does not throw.
        QCOMPARE(PagePatchInfo::fromManifest(JsonValue::parseOrThrow(R"({"seq":4,"base":"a","artwork":"b","words":1})")).words,
                 false);
        // A seq of 4.0 throws, unlike an odd words value, because it has to be written as an
        // integer.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                                 PagePatchInfo::fromManifest(JsonValue::parseOrThrow(R"({"seq":4.0,"base":"a","artwork":"b"})")));
        // Artwork names are padded to eight lower-case hex digits: 0xabcd has four, so four zeros
        // go in front.
        QCOMPARE(pagePatchArtworkName(0xabcdu), QStringLiteral("0000abcd"));
    }
};

QTEST_MAIN(TestPagePatches)
#include "tst_page_patches.moc"
