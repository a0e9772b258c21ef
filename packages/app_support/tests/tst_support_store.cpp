/*
 * Tests the support store on real temporary folders: the state file it loads and saves, the
 * merging of messages, and the outbox, where each message has a folder of file copies named after
 * its client id. State is changed in memory through state() and reaches the disk with save(), so
 * several tests open a second store on the same folder to see what was really written. The outbox
 * tests try names, ids, paths and links that would lead out of that folder. Loading, saving,
 * keeping and forgetting return futures, which are waited for before the results are checked.
 */
#include "packages/app_support/support_store.h"
#include "packages/app_support/tests/support_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::support_testing;

namespace {

// The id follows from the seq, so two messages with one seq also share an id and differ in their
// text alone.
SupportMessage storedMessage(qint64 seq, const QString& text)
{
    SupportMessage m;
    m.seq = seq;
    m.id = QStringLiteral("m%1").arg(seq);
    m.text = text;
    return m;
}

// A file that cannot be opened gives empty bytes, just as an empty file does, so compare with real
// content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first. QVERIFY returns from this helper alone: a failure is recorded,
// but the calling test carries on. The file is closed on return, so a store can read it at once.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestSupportStore : public QObject
{
    Q_OBJECT

private slots:
    void fileOfOnlyTheThreadLoadsWithDefaults();
    void corruptFileResetsAndIsReplaced();
    void outboxEntriesThatCannotNameAFolderAreDropped();
    void quickSavesLandInOrder();
    void mergeReplacesBySeq();
    void outboxNames_data();
    void outboxNames();
    void keptFilesOfOneNameStayApart();
    void outboxCopiesOutsideTheirFolderCountAsMissing();
    void forgetFilesStaysInsideTheOutbox();
    void folderAndFilesAreTheOwnersAlone();
};

// Keys that are missing are not an error: the numbers start at 0, the status is open and the lists
// are empty.
void TestSupportStore::fileOfOnlyTheThreadLoadsWithDefaults()
{
    QTemporaryDir dir;
    writeAll(dir.filePath(QStringLiteral("state.json")), R"({"token":"tok-1","threadId":"t1"})");
    SupportStore store(dir.path());
    awaitFuture(store.load());
    const SupportState& s = store.state();
    QCOMPARE(s.token, std::optional<QString>(QStringLiteral("tok-1")));
    QCOMPARE(s.threadId, std::optional<QString>(QStringLiteral("t1")));
    QCOMPARE(s.seq, 0);
    QCOMPARE(s.readSeq, 0);
    QCOMPARE(s.status, QStringLiteral("open"));
    QVERIFY(!s.blocked);
    QVERIFY(s.messages.isEmpty());
    QVERIFY(s.pending.isEmpty());
}

void TestSupportStore::corruptFileResetsAndIsReplaced()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.json"));
    // This is valid JSON with a text where seq needs a number. One wrong field refuses the whole
    // file, so the good token and threadId beside it are not taken over either.
    writeAll(file, "{\"token\":\"tok\",\"threadId\":\"t\",\"seq\":\"nine\"}");
    SupportStore store(dir.path());
    // These values are set before load() to show which of them a failed load clears and which it
    // leaves alone.
    store.state().status = QStringLiteral("closed");
    store.state().blocked = true;
    store.state().token = QStringLiteral("before");
    store.state().seq = 4;
    awaitFuture(store.load());
    // Reset, but not repaired: status and blocked keep what they had.
    QVERIFY(!store.state().token);
    QVERIFY(!store.state().threadId);
    QCOMPARE(store.state().seq, 0);
    QCOMPARE(store.state().status, QStringLiteral("closed"));
    QVERIFY(store.state().blocked);
    // Loading does not rewrite the refused file; the next save() is what replaces it.
    QVERIFY(readAll(file).contains("nine"));

    store.state().threadId = QStringLiteral("fresh");
    awaitFuture(store.save());
    SupportStore again(dir.path());
    awaitFuture(again.load());
    QCOMPARE(again.state().threadId, std::optional<QString>(QStringLiteral("fresh")));
    QCOMPARE(again.state().status, QStringLiteral("closed"));
}

// A client id becomes a folder name, so entries with an unsuitable one are dropped while the rest
// of the file loads. The path row has the accepted length of 20 and fails for its characters;
// "short" fails for its length. The upper-case id would name the same folder as the accepted one
// on a file system that ignores case.
void TestSupportStore::outboxEntriesThatCannotNameAFolderAreDropped()
{
    QTemporaryDir dir;
    writeAll(dir.filePath(QStringLiteral("state.json")),
             R"({"pending":[{"clientId":"../../elsewhere00000"},{"clientId":"abcdefghij0123456789","text":"ok"},
                            {"clientId":"ABCDEFGHIJ0123456789"},{"clientId":"short"}]})");
    SupportStore store(dir.path());
    awaitFuture(store.load());
    QCOMPARE(store.state().pending.size(), 1);
    QCOMPARE(store.state().pending[0].text, QStringLiteral("ok"));
}

void TestSupportStore::quickSavesLandInOrder()
{
    QTemporaryDir dir;
    SupportStore store(dir.path());
    store.state().seq = 1;
    // This save is deliberately not waited for, so the second one is requested while the first may
    // still be running. If the writes could overtake each other, the file might end up with seq 1.
    QFuture<void> first = store.save();
    store.state().seq = 2;
    store.state().messages = {storedMessage(2, QStringLiteral("second"))};
    QFuture<void> second = store.save();
    awaitFuture(second);
    // Waiting for the second save is enough, because saves finish in the order they were asked
    // for.
    QVERIFY(first.isFinished());
    SupportStore read(dir.path());
    awaitFuture(read.load());
    QCOMPARE(read.state().seq, 2);
    QCOMPARE(read.state().messages.size(), 1);
    // Nothing left of the temporary files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("state.json")});
    // The file's keys, in order.
    const QByteArray bytes = readAll(dir.filePath(QStringLiteral("state.json")));
    // Fixes the written form: the order of the keys, and unset values written as null instead of
    // being left out.
    QVERIFY(bytes.startsWith("{\"token\":null,\"threadId\":null,\"seq\":2,\"readSeq\":0,\"status\":\"open\",\"blocked\":false,"
                             "\"pushed\":null,\"messages\":["));
}

void TestSupportStore::mergeReplacesBySeq()
{
    // Merging works in memory, so the store needs no folder that exists.
    SupportStore store(QStringLiteral("/nonexistent"));
    store.merge({storedMessage(1, QStringLiteral("a")), storedMessage(3, QStringLiteral("c"))});
    // Seq 2 fills the gap between 1 and 3, and the second message with seq 3 replaces the first.
    // The result is a, b, c2 in order of seq, and the state's seq is the highest one seen.
    store.merge({storedMessage(2, QStringLiteral("b")), storedMessage(3, QStringLiteral("c2"))});
    QCOMPARE(store.state().seq, 3);
    QCOMPARE(store.state().messages.size(), 3);
    QCOMPARE(store.state().messages[1].text, QStringLiteral("b"));
    QCOMPARE(store.state().messages[2].text, QStringLiteral("c2"));
    const QList<SupportMessage> before = store.state().messages;
    // An empty merge changes nothing and must not set seq back.
    store.merge({});
    QCOMPARE(store.state().messages, before);
    QCOMPARE(store.state().seq, 3);
}

// Names have to work on Windows too, whatever the system. Each forbidden or control character
// becomes one underscore, so the six between x and y give six. Trailing dots and spaces go, and a
// name with nothing usable becomes "file". Device names are matched without regard to case or
// extension and get an underscore in front, but "console.txt" merely begins like one. The long
// name is cut to 120 characters, 116 letters plus ".m4a", so that its type can still be told.
void TestSupportStore::outboxNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::newRow("slash, colon, question mark") << QStringLiteral("a/b:c?.png") << QStringLiteral("a_b_c_.png");
    QTest::newRow("backslash and the rest") << QStringLiteral("x\\*\"<>|y") << QStringLiteral("x______y");
    QTest::newRow("empty") << QString() << QStringLiteral("file");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("file");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("file");
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c");
    QTest::newRow("trailing dots and spaces") << QStringLiteral("name. . ") << QStringLiteral("name");
    QTest::newRow("a device name") << QStringLiteral("CON") << QStringLiteral("_CON");
    QTest::newRow("a device name with an extension") << QStringLiteral("nul.txt") << QStringLiteral("_nul.txt");
    QTest::newRow("COM port") << QStringLiteral("com1.log") << QStringLiteral("_com1.log");
    QTest::newRow("not a device") << QStringLiteral("console.txt") << QStringLiteral("console.txt");
    QTest::newRow("long, extension kept") << QString(200, u'n') + QStringLiteral(".m4a")
                                          << QString(116, u'n') + QStringLiteral(".m4a");
    QTest::newRow("arabic") << QStringLiteral("صورة.jpg") << QStringLiteral("صورة.jpg");
}

void TestSupportStore::outboxNames()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QCOMPARE(supportOutboxFileName(name), kept);
}

void TestSupportStore::keptFilesOfOneNameStayApart()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("picked.png"));
    writeAll(source, "one");
    SupportStore store(dir.filePath(QStringLiteral("support")));
    const QString id = QStringLiteral("abcdefghij0123456789");
    const QString first = awaitFuture(store.keep(source, id, QStringLiteral("a/b.png")));
    // The same source, id and name a second time must not overwrite the first copy. The name is
    // made usable first and then numbered before the extension, which gives "a_b (2).png".
    const QString second = awaitFuture(store.keep(source, id, QStringLiteral("a/b.png")));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("a_b.png"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("a_b (2).png"));
    QCOMPARE(QFileInfo(first).absolutePath(), store.outbox() + u'/' + id);
    QCOMPARE(readAll(second), QByteArray("one"));
    // An id that is a path and a source that does not exist both end in a failed future, not in an
    // empty path.
    QVERIFY(failureOf(store.keep(source, QStringLiteral("../escape00000000000"), QStringLiteral("x"))));
    QVERIFY(failureOf(store.keep(dir.filePath(QStringLiteral("missing")), id, QStringLiteral("x"))));
}

void TestSupportStore::outboxCopiesOutsideTheirFolderCountAsMissing()
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    writeAll(secret, "not for upload");
    SupportStore store(dir.filePath(QStringLiteral("support")));
    const QString id = QStringLiteral("abcdefghij0123456789");
    const QString other = QStringLiteral("zzzzzzzzzz0123456789");
    const QString kept = awaitFuture(store.keep(secret, id, QStringLiteral("ok.txt")));
    const QString otherKept = awaitFuture(store.keep(secret, other, QStringLiteral("other.txt")));

    OutboxFile file;
    file.path = kept;
    // The answer is the canonical path, with links resolved. The temporary folder may itself lie
    // behind a link, so the expected path is resolved in the same way.
    QCOMPARE(store.outboxCopy(id, file), std::optional<QString>(QFileInfo(kept).canonicalFilePath()));
    file.path = secret;
    QVERIFY(!store.outboxCopy(id, file));
    // A real copy inside the outbox is still refused when it belongs to another message.
    file.path = otherKept;
    QVERIFY(!store.outboxCopy(id, file));
    // As text this path begins with the right folder, so comparing beginnings would let it
    // through; the steps up lead out of it.
    file.path = store.outbox() + u'/' + id + QStringLiteral("/../../secret.txt");
    QVERIFY(!store.outboxCopy(id, file));
    // A link inside the folder that leads out.
    const QString link = store.outbox() + u'/' + id + QStringLiteral("/link.txt");
    QVERIFY(QFile::link(secret, link));
    file.path = link;
    QVERIFY(!store.outboxCopy(id, file));
    // The path lies in the right folder but no file is there, which gives the same empty answer as
    // a path outside it.
    file.path = store.outbox() + u'/' + id + QStringLiteral("/gone.txt");
    QVERIFY(!store.outboxCopy(id, file));
}

void TestSupportStore::forgetFilesStaysInsideTheOutbox()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("keep/me.txt"));
    writeAll(outside, "mine");
    SupportStore store(dir.filePath(QStringLiteral("support")));
    const QString id = QStringLiteral("abcdefghij0123456789");
    awaitFuture(store.keep(outside, id, QStringLiteral("copy.txt")));
    awaitFuture(store.forgetFiles(id));
    QVERIFY(!QFileInfo::exists(store.outbox() + u'/' + id));
    // An id that is a path, and a message folder that is a link, never reach outside.
    awaitFuture(store.forgetFiles(QStringLiteral("../../keep")));
    // This id has the accepted form, so a check of the id alone would not stop it. The outbox
    // itself has to outlive the removal of the first message's folder, or the link below could not
    // be made.
    const QString linked = QStringLiteral("linkedlinked01234567");
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("keep")), store.outbox() + u'/' + linked));
    awaitFuture(store.forgetFiles(linked));
    // Forgetting a linked folder removes the link and leaves what it points to. The next line asks
    // isSymLink() because exists() follows a link and would also be false for one whose target is
    // gone.
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(!QFileInfo(store.outbox() + u'/' + linked).isSymLink());
}

void TestSupportStore::folderAndFilesAreTheOwnersAlone()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("picked.txt"));
    writeAll(source, "x");
    // The source is readable by others, and QFile::copy() carries permissions over, so the kept
    // copy has to be narrowed explicitly.
    QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    SupportStore store(dir.filePath(QStringLiteral("support")));
    store.state().token = QStringLiteral("secret-token");
    awaitFuture(store.save());
    const QString kept = awaitFuture(store.keep(source, QStringLiteral("abcdefghij0123456789"), QStringLiteral("p.txt")));
    // The owner needs the execute bit on a folder to enter it, but not on a file.
    const auto folderOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto fileOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto mask = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // QFile::permissions() can also report flags for the current user, so whole values are not
    // compared. One mask shows that group and others have nothing, and the other that the owner
    // still has what is needed.
    QCOMPARE(QFile::permissions(store.directory()) & mask, QFileDevice::Permissions());
    QVERIFY((QFile::permissions(store.directory()) & folderOnly) == folderOnly);
    QCOMPARE(QFile::permissions(store.stateFile()) & mask, QFileDevice::Permissions());
    QVERIFY((QFile::permissions(store.stateFile()) & fileOnly) == fileOnly);
    QCOMPARE(QFile::permissions(kept) & mask, QFileDevice::Permissions());
#else
    // Skipping makes the report say that nothing was checked here, where an empty test would count
    // as passed.
    QSKIP("owner-only permissions are a Unix test");
#endif
}

QTEST_GUILESS_MAIN(TestSupportStore)
#include "tst_support_store.moc"
