// The sample word-info pack as scripts/test builds it (SQ_SAMPLE_ASSET_DIR), read back by the
// programs a user would use on it: the `brotli` tool inflates it and `sqlite3` checks it and
// answers a word; its catalogue names its size and digest and says it is a sample.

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

    QString m_folder;
    QTemporaryDir m_scratch;
    QString m_database;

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
        m_folder = root + u"/sample_server/content/vererivoru/word_info/"_s;
        QVERIFY2(QFile::exists(m_folder + u"catalog.json"_s), qPrintable(m_folder));
    }

    void theCatalogueDescribesTheFile()
    {
        QFile catalogue(m_folder + u"catalog.json"_s);
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        const QJsonObject entry = QJsonDocument::fromJson(catalogue.readAll()).object();
        QCOMPARE(entry.value(u"sample"_s).toBool(), true);
        const QString file = entry.value(u"file"_s).toString();
        QVERIFY(file.endsWith(u".br"_s));
        QFile pack(m_folder + file);
        QVERIFY(pack.open(QIODevice::ReadOnly));
        const QByteArray bytes = pack.readAll();
        QCOMPARE(qint64(entry.value(u"bytes"_s).toDouble()), qint64(bytes.size()));
        QCOMPARE(entry.value(u"sha256"_s).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        QVERIFY(entry.value(u"version"_s).isDouble());

        m_database = m_scratch.filePath(u"word_info.db"_s);
        int exit = -1;
        const QString out = run(u"brotli"_s, {u"-d"_s, u"-f"_s, u"-o"_s, m_database, pack.fileName()}, &exit);
        QVERIFY2(exit == 0, qPrintable(out));
    }

    void sqliteChecksItAndAnswersAWord()
    {
        if (m_database.isEmpty())
            QSKIP("no inflated pack");
        int exit = -1;
        QCOMPARE(run(u"sqlite3"_s, {m_database, u"PRAGMA integrity_check"_s}, &exit), u"ok"_s);
        QCOMPARE(exit, 0);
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
};

QTEST_GUILESS_MAIN(TestWordInfoPackSample)
#include "tst_word_info_pack_sample.moc"
