// The local audio cache: its paths and the ids and surahs it refuses to name, the surah
// records, the JSON files of the root and of a voice's folder, the scans, the removal of a
// voice's folder (links included), and the health of a surah's files.

#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Makes the parent folders first, because QFile creates a file but not the folder it goes in.
// QVERIFY and QCOMPARE return from this helper only, so by default a failed write marks the test
// as failed while the calling test runs on.
void cacheStoreWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that can't be opened and a file without bytes both give an empty array, so a test that
// must tell them apart has to check for the file itself.
QByteArray cacheStoreRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `size` bytes that begin with `head`.
QByteArray cacheStoreAudio(const QByteArray& head, qint64 size)
{
    QByteArray bytes = head;
    // Pads with x up to the wanted size: "ID3" and 8192 give 3 + 8189 bytes. A size below the
    // head's length would give the head whole, as a negative count makes an empty array.
    bytes.append(QByteArray(size - head.size(), 'x'));
    return bytes;
}

// The smallest description these tests use for a voice: an id and a server whose path ends in that
// id and a slash.
QByteArray cacheStoreRecitation(const QString& id)
{
    return JsonValue(JsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("server"), QStringLiteral("https://audio.example.org/") + id + u'/'}})
        .toJson();
}

// Waits for a future while the event loop keeps running, then hands out its result. An exception
// stored in the future is thrown again by result(), so a call that is expected to fail needs its
// own handling, as the last test does.
template <class T>
T cacheStoreAnswer(QFuture<T> future)
{
    // On a timeout QTRY_VERIFY leaves with a plain return, which doesn't compile in a function
    // that returns T, hence the void lambda. After a timeout the failure is recorded and result()
    // still blocks until there is an answer.
    [&] { QTRY_VERIFY(future.isFinished()); }();
    return future.result();
}

// Finds names that end in .part directly in the folder, without going into subfolders. A missing
// folder also gives an empty list, so the tests check what was written before they rely on this.
QStringList cacheStoreLeftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files);
}

} // namespace

// Most tests call QuranAudioCacheFiles directly and compare its answers with files they write or
// read by hand, so reading and writing are each checked against the plain bytes. Only the last
// test goes through LocalQuranAudioCacheStore and its futures. Qt Test finds the slots through the
// meta object and pairs a slot with its rows by the _data suffix, so the two names must change
// together.
class TstQuranAudioCacheStore : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the run and removed with the test object. The cache root is a folder
    // inside it, so a path that climbs one level out of the root still ends up in here.
    QTemporaryDir m_dir;
    std::unique_ptr<QuranAudioCacheFiles> m_files;
    QString m_root;

    // Builds expected paths by plain joining, independent of the path methods under test.
    QString at(const QString& relative) const { return m_root + u'/' + relative; }

private slots:
    // Qt Test runs this before each test function and again before each data row, so a row never
    // sees the files of the row before it.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("quran_audio"));
        // Must come before the new cache object, so that it starts without old files. On the first
        // run the folder doesn't exist yet, which removeRecursively treats as success.
        QDir(m_root).removeRecursively();
        m_files = std::make_unique<QuranAudioCacheFiles>(m_root);
    }

    // Surah numbers are padded to three digits, so 7 becomes 007 and 114 stays as it is. The
    // catalogue and the queue lie in the root, beside the folders of the voices.
    void namesTheFilesOfASurah()
    {
        QCOMPARE(m_files->surahFile(QStringLiteral("r1"), 7), at(QStringLiteral("r1/007.mp3")));
        QCOMPARE(m_files->surahRecordFile(QStringLiteral("r1"), 7), at(QStringLiteral("r1/007.audio.json")));
        QCOMPARE(m_files->timingFile(QStringLiteral("r1"), 114), at(QStringLiteral("r1/114.json")));
        QCOMPARE(m_files->wordTimingFile(QStringLiteral("r1"), 1), at(QStringLiteral("r1/001.words.json")));
        QCOMPARE(m_files->catalogFile(), at(QStringLiteral("catalog.json")));
        QCOMPARE(m_files->queueFile(), at(QStringLiteral("download_queue.json")));
        // No file is written in this test, so the folder can only come from asking for the paths:
        // naming a file also makes its voice's folder.
        QVERIFY(QFileInfo(at(QStringLiteral("r1"))).isDir());
    }

    // Each row has one bad argument and one good one, so a refusal can be traced to that argument.
    // 0 and 115 lie just outside the range of 1 to 114.
    void refusesIdsAndSurahsItNeverNames_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("surah");
        // As a folder name this would mean the parent of the cache root.
        QTest::newRow("parent") << QStringLiteral("..") << 1;
        QTest::newRow("separator") << QStringLiteral("a/b") << 1;
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("leading dot") << QStringLiteral(".hidden") << 1;
        QTest::newRow("surah 0") << QStringLiteral("r1") << 0;
        QTest::newRow("surah 115") << QStringLiteral("r1") << 115;
    }

    // Naming a path and saving throw for a bad id or surah, while the lookups below give an empty
    // optional for the same arguments. Callers that only ask need no exception handling.
    void refusesIdsAndSurahsItNeverNames()
    {
        QFETCH(QString, id);
        QFETCH(int, surah);
        QVERIFY_THROWS_EXCEPTION(QuranAudioCacheError, m_files->surahFile(id, surah));
        QVERIFY_THROWS_EXCEPTION(QuranAudioCacheError, m_files->saveWordTiming(id, surah, QStringLiteral("{}")));
        // Readers answer none instead.
        QCOMPARE(m_files->localSurahPath(id, surah), std::nullopt);
        QCOMPARE(m_files->readSurahRecord(id, surah), std::nullopt);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("b"))));
    }

    // A record stands or falls with its byte count, which must be a positive JSON number. A bad
    // md5 or identity is dropped alone and the record stays. In the rows with isRecord false the
    // last three columns are fillers that are not compared.
    void readsSurahRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isRecord");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("md5");
        QTest::addColumn<QString>("identity");
        QTest::newRow("zero") << QByteArray(R"({"bytes":0})") << false << qint64(0) << QString() << QString();
        QTest::newRow("negative") << QByteArray(R"({"bytes":-4})") << false << qint64(0) << QString() << QString();
        // Digits in quotes are no byte count here, unlike the total in a part's meta file, where
        // inspectsASurah accepts them.
        QTest::newRow("text") << QByteArray(R"({"bytes":"5000"})") << false << qint64(0) << QString() << QString();
        QTest::newRow("list") << QByteArray(R"([5000])") << false << qint64(0) << QString() << QString();
        QTest::newRow("malformed") << QByteArray(R"({"bytes":)") << false << qint64(0) << QString() << QString();
        // The fraction is cut off and not rounded: 5000.7 gives 5000, not 5001.
        QTest::newRow("fraction") << QByteArray(R"({"bytes":5000.7})") << true << qint64(5000) << QString()
                                  << QString();
        // Spaces around the value are removed and the letters lowered, so "  A3F09C " is read as
        // a3f09c.
        QTest::newRow("md5 trimmed") << QByteArray(R"({"bytes":9,"md5":"  A3F09C "})") << true << qint64(9)
                                     << QStringLiteral("a3f09c") << QString();
        // The g is no hex digit, so the whole md5 value is dropped and not just shortened to the
        // part before it.
        QTest::newRow("md5 not hex") << QByteArray(R"({"bytes":9,"md5":"a3g09c"})") << true << qint64(9)
                                     << QString() << QString();
        QTest::newRow("md5 short") << QByteArray(R"({"bytes":9,"md5":"a3f"})") << true << qint64(9) << QString()
                                   << QString();
        // The identity is a size and an md5 prefix joined by a colon. Its 5000 differs from the
        // record's 9 bytes, and both are kept: reading doesn't compare the two.
        QTest::newRow("identity") << QByteArray(R"({"bytes":9,"for":"5000:a3f09c"})") << true << qint64(9)
                                  << QString() << QStringLiteral("5000:a3f09c");
        QTest::newRow("bad identity") << QByteArray(R"({"bytes":9,"for":"five"})") << true << qint64(9)
                                      << QString() << QString();
    }

    void readsSurahRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isRecord);
        QFETCH(qint64, bytes);
        QFETCH(QString, md5);
        QFETCH(QString, identity);
        cacheStoreWrite(m_files->surahRecordFile(QStringLiteral("r1"), 2), json);
        const std::optional<SurahAudioRecord> record = m_files->readSurahRecord(QStringLiteral("r1"), 2);
        QCOMPARE(record.has_value(), isRecord);
        // The rows without a record end here, since the lines below dereference the optional.
        if (!record)
            return;
        QCOMPARE(record->bytes, bytes);
        // An absent prefix is compared as an empty string, which is how the rows write "none".
        QCOMPARE(record->md5Prefix.value_or(QString()), md5);
        QCOMPARE(record->identity ? record->identity->token() : QString(), identity);
    }

    // An absent optional leaves its key out and is not written as null. The exact bytes are
    // compared, so the compact form and the key order bytes, md5, for are part of what is checked.
    void writesRecordsWithOnlyTheKeysItHas()
    {
        m_files->writeSurahRecord(QStringLiteral("r1"), 3, SurahAudioRecord{1234, std::nullopt, std::nullopt});
        QCOMPARE(cacheStoreRead(at(QStringLiteral("r1/003.audio.json"))), QByteArray(R"({"bytes":1234})"));
        const SurahAudioRecord full{1234, QStringLiteral("a3f09c"), SurahAudioIdentity{1234, QStringLiteral("a3f09c")}};
        // Writes over the short record of the same surah, so the comparison also shows that
        // nothing of the old content remains.
        m_files->writeSurahRecord(QStringLiteral("r1"), 3, full);
        QCOMPARE(cacheStoreRead(at(QStringLiteral("r1/003.audio.json"))),
                 QByteArray(R"({"bytes":1234,"md5":"a3f09c","for":"1234:a3f09c"})"));
        QCOMPARE(m_files->readSurahRecord(QStringLiteral("r1"), 3), full);
        QVERIFY(cacheStoreLeftovers(at(QStringLiteral("r1"))).isEmpty());
    }

    // The queue is a JSON list of objects with the voice under r and the surah under s, and its
    // order survives the round trip.
    void keepsTheDownloadQueue()
    {
        const QList<QuranAudioQueueEntry> entries{{QStringLiteral("r1"), 2}, {QStringLiteral("r2"), 114}};
        m_files->writeDownloadQueue(entries);
        QCOMPARE(cacheStoreRead(m_files->queueFile()), QByteArray(R"([{"r":"r1","s":2},{"r":"r2","s":114}])"));
        QCOMPARE(m_files->readDownloadQueue(), entries);

        // An empty queue removes the file instead of leaving an empty list behind.
        m_files->writeDownloadQueue({});
        QVERIFY(!QFileInfo::exists(m_files->queueFile()));

        // Bad entries are skipped one by one without losing the rest. 2.0 is refused although its
        // value is whole, 7 is no text for r, and "x" is no object, so only surah 3 is left.
        cacheStoreWrite(m_files->queueFile(), R"([{"r":"r1","s":2.0},{"r":"r1","s":3},{"r":7,"s":4},"x"])");
        QCOMPARE(m_files->readDownloadQueue(), (QList<QuranAudioQueueEntry>{{QStringLiteral("r1"), 3}}));
        // A single entry that isn't wrapped in a list is not taken as a queue.
        cacheStoreWrite(m_files->queueFile(), R"({"r":"r1"})");
        QVERIFY(m_files->readDownloadQueue().isEmpty());
    }

    void keepsTheCatalogueAndTimingRevision()
    {
        Recitation one = *Recitation::fromJson(*JsonValue::parse(cacheStoreRecitation(QStringLiteral("r1"))));
        // The 89 milliseconds must come out as .089, padded to three digits, with a Z for UTC.
        m_files->writeCatalog({one}, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC));
        const JsonValue saved = *JsonValue::parse(cacheStoreRead(m_files->catalogFile()));
        // The comparison is ordered, and the keys are not in alphabetical order, so a JSON object
        // has to keep the order in which its keys were added and read.
        QCOMPARE(saved.toObject()->keys(),
                 (QStringList{QStringLiteral("version"), QStringLiteral("saved_at"), QStringLiteral("recitations")}));
        QCOMPARE(saved.intAt(u"version"), 1);
        QCOMPARE(saved.stringAt(u"saved_at"), QStringLiteral("2026-03-04T05:06:07.089Z"));
        QCOMPARE(m_files->readCatalog().size(), 1);
        QCOMPARE(m_files->readCatalog().first().id, QStringLiteral("r1"));

        // The entry with the id ".." and the bare 7 are skipped, which leaves r2. The file has
        // neither version nor saved_at, so reading can't depend on them.
        cacheStoreWrite(m_files->catalogFile(), "{\"recitations\":[{\"id\":\"..\",\"server\":\"https://x.org/\"},7,"
                                                + cacheStoreRecitation(QStringLiteral("r2")) + "]}");
        QCOMPARE(m_files->readCatalog().size(), 1);
        // Text that is no JSON gives an empty catalogue, not an exception.
        cacheStoreWrite(m_files->catalogFile(), "not json");
        QVERIFY(m_files->readCatalog().isEmpty());

        QCOMPARE(m_files->readTimingRevision(QStringLiteral("r1")), std::nullopt);
        m_files->writeTimingRevision(QStringLiteral("r1"), QStringLiteral("3/2026-01-01"));
        QCOMPARE(m_files->readTimingRevision(QStringLiteral("r1")), QStringLiteral("3/2026-01-01"));
        // A revision must be text: the number 3 counts as no revision at all.
        cacheStoreWrite(m_files->timingRevisionFile(QStringLiteral("r1")), R"({"revision":3})");
        QCOMPARE(m_files->readTimingRevision(QStringLiteral("r1")), std::nullopt);
        QVERIFY(cacheStoreLeftovers(m_root).isEmpty());
    }

    // A voice is reported from 8192 bytes of audio on, one byte less is too little. The last row
    // has enough audio, but its description names r9 while the folder is r1.
    void reportsDownloadedRecitations_data()
    {
        QTest::addColumn<qint64>("audioBytes");
        QTest::addColumn<QString>("describedId");
        QTest::addColumn<bool>("reported");
        QTest::newRow("8191 bytes") << qint64(8191) << QStringLiteral("r1") << false;
        QTest::newRow("8192 bytes") << qint64(8192) << QStringLiteral("r1") << true;
        QTest::newRow("another id") << qint64(8192) << QStringLiteral("r9") << false;
    }

    void reportsDownloadedRecitations()
    {
        QFETCH(qint64, audioBytes);
        QFETCH(QString, describedId);
        QFETCH(bool, reported);
        cacheStoreWrite(at(QStringLiteral("r1/001.mp3")), cacheStoreAudio("ID3", audioBytes));
        cacheStoreWrite(at(QStringLiteral("r1/recitation.json")), cacheStoreRecitation(describedId));
        // Audio without a description is never reported.
        cacheStoreWrite(at(QStringLiteral("r2/001.mp3")), cacheStoreAudio("ID3", 9000));
        const QList<Recitation> found = m_files->readDownloadedRecitations();
        QCOMPARE(found.size(), reported ? 1 : 0);
        // With nothing reported the list is empty, and first() must not be called on an empty
        // list.
        if (reported)
            QCOMPARE(found.first().id, QStringLiteral("r1"));
    }

    // The scan goes by names alone: files of one byte count, and 000.mp3 is listed as 0 although
    // surahFile refuses that number. The part file and the JSON file are left out. The answer is a
    // set, so the names that spell 5 show as a single 5, whichever of them count.
    void listsTheSurahFilesByName()
    {
        for (const char* name : {"005.mp3", "5.mp3", "0005.mp3", "006.mp3.part", "000.mp3", "114.mp3", "007.json"})
            cacheStoreWrite(at(QStringLiteral("r1/") + QLatin1String(name)), "x");
        QCOMPARE(m_files->surahsOnDisk(QStringLiteral("r1")), (QSet<int>{0, 5, 114}));
        // A folder that doesn't exist gives an empty set. The list of ids below doesn't contain
        // this name, so asking didn't create the folder either.
        QCOMPARE(m_files->surahsOnDisk(QStringLiteral("none")), QSet<int>());
        QDir().mkpath(at(QStringLiteral("r2")));
        // An empty folder such as r2 is listed too. The ids are sorted because the scan's order is
        // not part of what is checked.
        QStringList ids = m_files->reciterIdsOnDisk();
        ids.sort();
        QCOMPARE(ids, (QStringList{QStringLiteral("r1"), QStringLiteral("r2")}));
    }

    // A missing file and an empty one both give no path, and two bytes are enough to get one. Word
    // timings are stored exactly as the text passed in.
    void answersTimingPathsOfFilesWithBytes()
    {
        QCOMPARE(m_files->localTimingPath(QStringLiteral("r1"), 2), std::nullopt);
        cacheStoreWrite(at(QStringLiteral("r1/002.json")), {});
        QCOMPARE(m_files->localTimingPath(QStringLiteral("r1"), 2), std::nullopt);
        cacheStoreWrite(at(QStringLiteral("r1/002.json")), "[]");
        QCOMPARE(m_files->localTimingPath(QStringLiteral("r1"), 2), at(QStringLiteral("r1/002.json")));
        m_files->saveWordTiming(QStringLiteral("r1"), 2, QStringLiteral("{\"w\":1}"));
        QCOMPARE(m_files->localWordTimingPath(QStringLiteral("r1"), 2), at(QStringLiteral("r1/002.words.json")));
        QCOMPARE(cacheStoreRead(at(QStringLiteral("r1/002.words.json"))), QByteArray("{\"w\":1}"));
    }

    // The usage adds up the sizes of the folder's files, whatever their kind: 1000 + 200 = 1200,
    // then 10 more make 1210. The flag turns true only with 002.mp3, since a .part file is no
    // finished audio. Ten bytes suffice for it, although the health check asks for 8192.
    void measuresAFolder()
    {
        QCOMPARE(m_files->reciterFolderUsage(QStringLiteral("r1")), QuranAudioFolderUsage{});
        cacheStoreWrite(at(QStringLiteral("r1/001.mp3.part")), QByteArray(1000, 'x'));
        cacheStoreWrite(at(QStringLiteral("r1/recitation.json")), QByteArray(200, ' '));
        QCOMPARE(m_files->reciterFolderUsage(QStringLiteral("r1")), (QuranAudioFolderUsage{1200, false}));
        cacheStoreWrite(at(QStringLiteral("r1/002.mp3")), QByteArray(10, 'x'));
        QCOMPARE(m_files->reciterFolderUsage(QStringLiteral("r1")), (QuranAudioFolderUsage{1210, true}));
    }

    // Covers both places where a link can sit: inside a voice's folder, and as the voice's folder
    // itself. In both cases the link must go and the folder it points to must keep its files.
    void deletesAFolderWithoutFollowingLinks()
    {
        QTemporaryDir outside;
        cacheStoreWrite(outside.filePath(QStringLiteral("keep.mp3")), "keep");
        cacheStoreWrite(at(QStringLiteral("r1/001.mp3")), "x");
        QVERIFY(QFile::link(outside.path(), at(QStringLiteral("r1/inner"))));
        QVERIFY(QFile::link(outside.path(), at(QStringLiteral("r2"))));
        // The walk counts no byte behind a link.
        QCOMPARE(m_files->reciterFolderUsage(QStringLiteral("r1")), (QuranAudioFolderUsage{1, true}));

        m_files->deleteReciterFolder(QStringLiteral("r1"));
        m_files->deleteReciterFolder(QStringLiteral("r2"));
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("r1"))));
        // isSymLink looks at the link itself, whereas exists would follow it to its target.
        QVERIFY(!QFileInfo(at(QStringLiteral("r2"))).isSymLink());
        QCOMPARE(cacheStoreRead(outside.filePath(QStringLiteral("keep.mp3"))), QByteArray("keep"));
        // Taken as a folder, this id would delete the parent of the cache root with everything in
        // it.
        QVERIFY_THROWS_EXCEPTION(QuranAudioCacheError, m_files->deleteReciterFolder(QStringLiteral("..")));
        // The folder is made again on the next use.
        QVERIFY(QFileInfo(QFileInfo(m_files->surahFile(QStringLiteral("r1"), 1)).absolutePath()).isDir());
    }

    // Each row sets up to three files of surah 2 and the full answer expected for them. Together
    // they fix the order of judgement: a finished .mp3 is judged first, and the part file counts
    // when there is none.
    void inspectsASurah_data()
    {
        QTest::addColumn<QByteArray>("audio");   // NNN.mp3, none when null
        QTest::addColumn<QByteArray>("part");    // NNN.mp3.part, none when null
        QTest::addColumn<QByteArray>("meta");    // NNN.mp3.part.meta, none when null
        QTest::addColumn<QString>("health");
        QTest::addColumn<QString>("judged");     // the file judged, relative to the folder
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("expected");    // -1: none
        QTest::addColumn<bool>("resumable");
        // Null stands for "don't create the file", which differs from an empty array that would
        // create an empty file.
        const QByteArray none;
        const QByteArray part(5000, 'p');
        QTest::newRow("nothing") << none << none << none << "missing" << QString() << qint64(0) << qint64(-1)
                                 << false;
        QTest::newRow("part, total") << none << part << QByteArray(R"({"total":120000})") << "partial"
                                     << "002.mp3.part" << qint64(5000) << qint64(120000) << true;
        // Digits in quotes are accepted as the total, so 120000 is found in either form.
        QTest::newRow("part, total as text") << none << part << QByteArray(R"({"total":"120000"})") << "partial"
                                             << "002.mp3.part" << qint64(5000) << qint64(120000) << true;
        // The total is unknown because 1200.0 is not written as an integer, yet the part stays
        // resumable: that depends on the meta being a JSON object, not on a usable total.
        QTest::newRow("part, total 1200.0") << none << part << QByteArray(R"({"total":1200.0})") << "partial"
                                            << "002.mp3.part" << qint64(5000) << qint64(-1) << true;
        QTest::newRow("part, no meta") << none << part << none << "partial" << "002.mp3.part" << qint64(5000)
                                       << qint64(-1) << false;
        // Valid JSON that isn't an object counts like a missing meta file, so the download can't
        // be resumed.
        QTest::newRow("part, meta a list") << none << part << QByteArray("[1]") << "partial" << "002.mp3.part"
                                           << qint64(5000) << qint64(-1) << false;
        // Below 8192 bytes even a file with the finished name is partial. The path reported is the
        // .mp3 itself, and without a part file nothing can be resumed.
        QTest::newRow("8191 bytes of ID3") << cacheStoreAudio("ID3", 8191) << none << none << "partial"
                                           << "002.mp3" << qint64(8191) << qint64(-1) << false;
        QTest::newRow("8192 bytes of ID3") << cacheStoreAudio("ID3", 8192) << none << none << "valid" << "002.mp3"
                                           << qint64(8192) << qint64(-1) << false;
        // Audio without an ID3 tag is valid if it starts with an MPEG frame sync, which is eleven
        // set bits: all of 0xFF and the top three of 0xFB.
        QTest::newRow("frame sync") << cacheStoreAudio("\xFF\xFB", 8192) << none << none << "valid" << "002.mp3"
                                    << qint64(8192) << qint64(-1) << false;
        // In 0x1F the top three bits are clear, so the sync is broken after eight bits and the
        // file is corrupt despite its size.
        QTest::newRow("no frame sync") << cacheStoreAudio("\xFF\x1F", 8192) << none << none << "corrupt"
                                       << "002.mp3" << qint64(8192) << qint64(-1) << false;
        // The size alone would pass, so only the first bytes show that an answer in HTML was saved
        // in place of audio.
        QTest::newRow("a web page") << cacheStoreAudio("<html>", 9000) << none << none << "corrupt" << "002.mp3"
                                    << qint64(9000) << qint64(-1) << false;
        // A valid .mp3 wins over a part file left beside it: the total of 1 is not reported and
        // nothing is resumable.
        QTest::newRow("valid, stale part") << cacheStoreAudio("ID3", 8192) << part << QByteArray(R"({"total":1})")
                                           << "valid" << "002.mp3" << qint64(8192) << qint64(-1) << false;
    }

    void inspectsASurah()
    {
        QFETCH(QByteArray, audio);
        QFETCH(QByteArray, part);
        QFETCH(QByteArray, meta);
        QFETCH(QString, health);
        QFETCH(QString, judged);
        QFETCH(qint64, bytes);
        QFETCH(qint64, expected);
        QFETCH(bool, resumable);
        // Asking for the path also makes the r1 folder, and the names of the part and its meta are
        // this path with a suffix.
        const QString mp3 = m_files->surahFile(QStringLiteral("r1"), 2);
        if (!audio.isNull())
            cacheStoreWrite(mp3, audio);
        if (!part.isNull())
            cacheStoreWrite(mp3 + QStringLiteral(".part"), part);
        if (!meta.isNull())
            cacheStoreWrite(mp3 + QStringLiteral(".part.meta"), meta);

        const QuranAudioCacheInspection inspection = m_files->inspectSurahAudio(QStringLiteral("r1"), 2);
        QCOMPARE(quranAudioCacheHealthName(inspection.health), health);
        QCOMPARE(inspection.path.value_or(QString()), judged.isEmpty() ? QString() : at(QStringLiteral("r1/") + judged));
        QCOMPARE(inspection.bytes, bytes);
        // An unknown total is turned into -1, the value the rows use for "none".
        QCOMPARE(inspection.expectedTotal.value_or(-1), expected);
        QCOMPARE(inspection.resumable, resumable);
        // The three short questions must agree with the inspection: they say yes, or have an
        // answer, only when the health is valid.
        QCOMPARE(m_files->isValidSurahFile(QStringLiteral("r1"), 2), health == u"valid");
        QCOMPARE(m_files->localSurahPath(QStringLiteral("r1"), 2).has_value(), health == u"valid");
        QCOMPARE(m_files->describeLocalSurah(QStringLiteral("r1"), 2).has_value(), health == u"valid");
        if (health == u"missing")
            QCOMPARE(inspection, QuranAudioCacheInspection::missing());
    }

    // The file on disk decides the size, and the record is believed only if its byte count
    // matches. With 999999 recorded for a file of 1000000 bytes, the md5 and the identity are both
    // withheld. With equal counts both are passed on.
    void describesASurahByItsRecord()
    {
        cacheStoreWrite(m_files->surahFile(QStringLiteral("r1"), 9), cacheStoreAudio("ID3", 1000000));
        QCOMPARE(m_files->describeLocalSurah(QStringLiteral("r1"), 9), (LocalSurahAudio{1000000, {}, {}}));
        const SurahAudioIdentity identity{1000000, QStringLiteral("0c1d2e")};
        m_files->writeSurahRecord(QStringLiteral("r1"), 9, {999999, QStringLiteral("0c1d2e"), identity});
        QCOMPARE(m_files->describeLocalSurah(QStringLiteral("r1"), 9), (LocalSurahAudio{1000000, {}, {}}));
        m_files->writeSurahRecord(QStringLiteral("r1"), 9, {1000000, QStringLiteral("0c1d2e"), identity});
        QCOMPARE(m_files->describeLocalSurah(QStringLiteral("r1"), 9),
                 (LocalSurahAudio{1000000, QStringLiteral("0c1d2e"), identity}));
    }

    // Runs the same rules through the asynchronous store, which is given no root and must find its
    // own below the documents folder. The test files of m_files play no part here.
    void answersThroughWorkersUnderTheDocumentsFolder()
    {
        // Declared before the store, so it is destroyed after it and the folders are there for the
        // store's whole life.
        testing::TempAppFolders folders;
        LocalQuranAudioCacheStore store;
        const QString root = folders.documents() + QStringLiteral("/quran_audio");
        QCOMPARE(cacheStoreAnswer(store.surahFile(QStringLiteral("r1"), 1)), root + QStringLiteral("/r1/001.mp3"));
        cacheStoreWrite(root + QStringLiteral("/r1/001.mp3"), cacheStoreAudio("ID3", 8192));
        QCOMPARE(cacheStoreAnswer(store.getLocalSurahPath(QStringLiteral("r1"), 1)),
                 std::optional<QString>(root + QStringLiteral("/r1/001.mp3")));
        QVERIFY(cacheStoreAnswer(store.inspectSurahAudio(QStringLiteral("r1"), 1)).health == QuranAudioCacheHealth::valid);

        // The call itself doesn't throw. The refusal travels in the future and is thrown by
        // waitForFinished, which is why cacheStoreAnswer isn't used here.
        QFuture<QString> refused = store.surahFile(QStringLiteral("r1"), 115);
        QTRY_VERIFY(refused.isFinished());
        QVERIFY_THROWS_EXCEPTION(QuranAudioCacheError, refused.waitForFinished());
        // A lookup with an unusable id ends in an ordinary empty answer through the workers too,
        // not in a failed future.
        QCOMPARE(cacheStoreAnswer(store.getLocalSurahPath(QStringLiteral("../x"), 1)), std::nullopt);
    }
};

// The .moc file has to be included below because the Q_OBJECT class is defined in a .cpp file.
// Without it the meta object that lists the test slots would not be linked.
QTEST_MAIN(TstQuranAudioCacheStore)
#include "tst_quran_audio_cache_store.moc"
