// The sample study packs as scripts/test builds them (SQ_SAMPLE_ASSET_DIR), read back by the
// programs a user would use on them: the `brotli` tool inflates each and `sqlite3` checks it
// and answers a word of the word-info pack and an ayah's sayings of the sayings pack; each
// catalogue names its size and digest and says it is a sample.

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

class TestWordInfoPackSample : public QObject
{
    Q_OBJECT

    QString m_root;
    QString m_folder;
    QTemporaryDir m_scratch;
    QString m_database;

    // The pack's catalogue checked against its file, which is inflated to `database`.
    static void checkCatalogue(const QString& folder, const QString& database)
    {
        QFile catalogue(folder + u"catalog.json"_s);
        QVERIFY2(catalogue.open(QIODevice::ReadOnly), qPrintable(folder));
        const QJsonObject entry = QJsonDocument::fromJson(catalogue.readAll()).object();
        QCOMPARE(entry.value(u"sample"_s).toBool(), true);
        const QString file = entry.value(u"file"_s).toString();
        QVERIFY(file.endsWith(u".br"_s));
        QFile pack(folder + file);
        QVERIFY(pack.open(QIODevice::ReadOnly));
        const QByteArray bytes = pack.readAll();
        QCOMPARE(qint64(entry.value(u"bytes"_s).toDouble()), qint64(bytes.size()));
        QCOMPARE(entry.value(u"sha256"_s).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        QVERIFY(entry.value(u"version"_s).isDouble());
        int exit = -1;
        const QString out = run(u"brotli"_s, {u"-d"_s, u"-f"_s, u"-o"_s, database, pack.fileName()}, &exit);
        QVERIFY2(exit == 0, qPrintable(out));
        QCOMPARE(run(u"sqlite3"_s, {database, u"PRAGMA integrity_check"_s}, &exit), u"ok"_s);
        QCOMPARE(exit, 0);
    }

    static QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(120000))
            return u"(timed out)"_s;
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    }

private slots:
    void initTestCase()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (root.isEmpty())
            QSKIP("sample assets not built (scripts/test builds them)");
        m_root = root + u"/sample_server/content/vererivoru/"_s;
        m_folder = m_root + u"word_info/"_s;
        QVERIFY2(QFile::exists(m_folder + u"catalog.json"_s), qPrintable(m_folder));
    }

    void theCatalogueDescribesTheFile()
    {
        const QString database = m_scratch.filePath(u"word_info.db"_s);
        checkCatalogue(m_folder, database);
        m_database = database;
    }

    void sqliteChecksItAndAnswersAWord()
    {
        if (m_database.isEmpty())
            QSKIP("no inflated pack");
        // The edition's 2:2, word 1: its Hafs place and the three texts, each a labelled sample.
        const QString row = run(u"sqlite3"_s, {u"-separator"_s, u"|"_s, m_database,
                                               u"SELECT w.hafs_ayah, w.hafs_word, w.hafs_text, m.text, i.text, s.text "
                                               "FROM words w LEFT JOIN texts m ON m.id = w.meaning "
                                               "LEFT JOIN texts i ON i.id = w.irab LEFT JOIN texts s ON s.id = w.sarf "
                                               "WHERE w.surah = 2 AND w.ayah = 2 AND w.word = 1"_s});
        const QStringList fields = row.split(u'|');
        QCOMPARE(fields.size(), 6);
        QVERIFY(fields[0].toInt() > 0 && fields[1].toInt() == 1);
        // The sample edition spells its words as the Hafs text does: no word has a Hafs text.
        QVERIFY(fields[2].isEmpty());
        for (int i = 3; i < 6; ++i)
            QVERIFY2(fields[i].startsWith(u"عيّنة: "_s), qPrintable(fields[i]));
        // Some words lack a text of a kind; one names a text that is not there.
        QVERIFY(run(u"sqlite3"_s, {m_database, u"SELECT count(*) FROM words WHERE meaning IS NULL"_s}).toInt() > 10);
        QCOMPARE(run(u"sqlite3"_s, {m_database, u"SELECT count(*) FROM words w LEFT JOIN texts i ON i.id = w.irab "
                                                "WHERE w.irab IS NOT NULL AND i.id IS NULL"_s}),
                 u"1"_s);
        QVERIFY(run(u"sqlite3"_s, {m_database, u"SELECT count(*) FROM words"_s}).toInt() > 70000);
    }

    // The sayings pack: every Hafs ayah has a labelled section and saying with two notes;
    // 12:4's sayings run through the sections n, n, n + 2, n; the catalogue counts them.
    void theSayingsPack()
    {
        const QString database = m_scratch.filePath(u"sayings.db"_s);
        checkCatalogue(m_root + u"sayings/"_s, database);
        if (QTest::currentTestFailed())
            return;
        const QString row = run(u"sqlite3"_s, {u"-separator"_s, u"|"_s, database,
                                               u"SELECT DISTINCT s.id, s.text, s.section_id, ss.title, ss.kind "
                                               "FROM sayings_by_ayah b JOIN sayings s ON s.id = b.saying_id "
                                               "JOIN saying_sections ss ON ss.id = s.section_id "
                                               "WHERE b.surah = 2 AND b.ayah IN (255) ORDER BY s.id"_s});
        const QStringList fields = row.split(u'|');
        QCOMPARE(fields.size(), 5);
        QVERIFY2(fields[1].startsWith(u"عيّنة: ليست رواية، ترجمة الآية: "_s) && fields[1].endsWith(u"[^1]"_s), qPrintable(fields[1]));
        QVERIFY2(fields[3].startsWith(u"\uFD3F"_s) && fields[3].endsWith(u"(٢٥٥)\uFD3E (عيّنة)"_s), qPrintable(fields[3]));
        QCOMPARE(fields[4], u"عيّنة تجريبية"_s);
        const QString notes = run(u"sqlite3"_s, {u"-separator"_s, u"|"_s, database,
                                                 u"SELECT n, kind, text FROM saying_notes WHERE saying_id = "_s + fields[0]
                                                     + u" ORDER BY n"_s});
        const QStringList lines = notes.split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(u"1|footnote|عيّنة: "_s));
        QVERIFY2(lines[1].startsWith(u"2|commentary|عيّنة: الآية في الصفحة 42 من الجزء 3"_s), qPrintable(lines[1]));
        const QStringList returning = run(u"sqlite3"_s, {database, u"SELECT group_concat(section_id) FROM (SELECT s.section_id "
                                                                   "FROM sayings_by_ayah b JOIN sayings s ON s.id = b.saying_id "
                                                                   "WHERE b.surah = 12 AND b.ayah = 4 ORDER BY s.id)"_s})
                                          .split(u',');
        QCOMPARE(returning.size(), 4);
        const int n = returning[0].toInt();
        QCOMPARE(returning, (QStringList{QString::number(n), QString::number(n), QString::number(n + 2), QString::number(n)}));
        QFile catalogue(m_root + u"sayings/catalog.json"_s);
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        const QJsonObject entry = QJsonDocument::fromJson(catalogue.readAll()).object();
        QCOMPARE(entry.value(u"ayahs"_s).toInt(), 6236);
        QCOMPARE(entry.value(u"sayings"_s).toInt(), run(u"sqlite3"_s, {database, u"SELECT count(*) FROM sayings"_s}).toInt());
    }
};

QTEST_GUILESS_MAIN(TestWordInfoPackSample)
#include "tst_word_info_pack_sample.moc"
