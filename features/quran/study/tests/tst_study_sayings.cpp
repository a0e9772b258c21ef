// The tray's sayings section over a pack in a folder of the test's own: its value in each of
// the pack's states, a failing repository as the empty list, the port's notice when the pack
// is installed or removed (never for progress alone), and the head's count line.

#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "data/study_packs/sayings_pack.h"
#include "features/quran/study/study_sayings.h"
#include "features/quran/study/study_tray_content.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <sqlite3.h>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

template <class T>
T sayingsSettled(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("a sayings load did not finish");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Qalun 1:2 is Hafs 1:3: two sections, the first with two sayings, the second with a note.
void writeSayings(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE saying_sections (id INTEGER PRIMARY KEY, title TEXT, kind TEXT);"
                 "CREATE TABLE sayings (id INTEGER PRIMARY KEY, text TEXT, section_id INTEGER);"
                 "CREATE TABLE sayings_by_ayah (saying_id INTEGER, surah INTEGER, ayah INTEGER);"
                 "CREATE TABLE saying_notes (saying_id INTEGER, n INTEGER, kind TEXT, text TEXT);"
                 "INSERT INTO saying_sections VALUES (1, '﴿ٱلرَّحۡمَٰنِ﴾', 'أثر'), (2, NULL, NULL);"
                 "INSERT INTO sayings VALUES (1, 'أ', 1), (2, 'ب', 1), (3, 'ج [^1]', 2);"
                 "INSERT INTO sayings_by_ayah VALUES (1, 1, 3), (2, 1, 3), (3, 1, 3);"
                 "INSERT INTO saying_notes VALUES (3, 1, 'commentary', 'تعليق');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class FailingSayings : public SayingsRepository
{
public:
    using SayingsRepository::SayingsRepository;
    QFuture<QList<SayingSection>> forAyah(int, int) override
    {
        return QtFuture::makeExceptionalFuture<QList<SayingSection>>(std::make_exception_ptr(std::runtime_error("broken")));
    }
};

} // namespace

class TstStudySayings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<SayingsPack> m_pack;
    std::unique_ptr<SayingsRepository> m_sayings;
    std::unique_ptr<ServiceRegistry> m_registry;

    QString databasePath() const { return m_root->filePath(u"sayings/sayings.db"_s); }
    QVariantMap load(StudyTrayContent& port, int surah, int ayah)
    {
        TrayStudyRequest request;
        request.surah = surah;
        request.ayah = ayah;
        return sayingsSettled(port.load(TraySection::Sayings, request)).toMap();
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        StudyPack::Ports ports;
        ports.root = m_root->path();
        m_pack = std::make_unique<SayingsPack>(ports);
        m_sayings = std::make_unique<SayingsRepository>(*m_pack);
        m_registry = std::make_unique<ServiceRegistry>();
        m_registry->putUnowned(*m_pack);
        m_registry->putUnowned(*m_sayings);
    }
    void cleanup()
    {
        m_registry.reset();
        m_sayings.reset();
        m_pack.reset();
        m_root.reset();
    }

    // Not installed: no entries; installed: the ayah's sections as maps, or none for an ayah
    // it holds nothing for; a failing repository: installed with no entries.
    void theSectionByState()
    {
        StudyTrayContent port(*m_registry);
        QCOMPARE(load(port, 1, 2), (QVariantMap{{u"installed"_s, false}, {u"entries"_s, QVariantList()}}));
        writeSayings(databasePath());
        const QVariantMap installed = load(port, 1, 2);
        QCOMPARE(installed.value(u"installed"_s).toBool(), true);
        const QVariantList entries = installed.value(u"entries"_s).toList();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].toMap().value(u"words"_s).toString(), u"الرَّحْمَٰنِ"_s);
        QCOMPARE(entries[0].toMap().value(u"sayings"_s).toList().size(), 2);
        const QVariantMap note = entries[1].toMap().value(u"sayings"_s).toList()[0].toMap().value(u"notes"_s).toList()[0].toMap();
        QCOMPARE(note, (QVariantMap{{u"n"_s, 1}, {u"text"_s, u"تعليق"_s}, {u"commentary"_s, true}}));
        QCOMPARE(load(port, 2, 5), (QVariantMap{{u"installed"_s, true}, {u"entries"_s, QVariantList()}}));

        FailingSayings failing(*m_pack);
        QCOMPARE(sayingsSettled(loadTraySayings(*m_pack, failing, 1, 2)).toMap(),
                 (QVariantMap{{u"installed"_s, true}, {u"entries"_s, QVariantList()}}));
    }

    // The pack installed or removed under an open tray is announced once; a download's
    // progress and a failure that leaves the flag as it was are not.
    void theNoticeFollowsTheInstalledFlag()
    {
        StudyTrayContent port(*m_registry);
        load(port, 1, 2);
        QSignalSpy notices(&port, &TrayStudyContent::sectionChanged);

        // No host: the download publishes its start, then fails with the flag unchanged.
        QVERIFY(!sayingsSettled(m_pack->download()));
        QVERIFY(m_pack->state().failed);
        QCOMPARE(notices.count(), 0);

        writeSayings(databasePath());
        QVERIFY(sayingsSettled(m_pack->isInstalled()));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().value<TraySection>(), TraySection::Sayings);
        load(port, 1, 2);
        QVERIFY(sayingsSettled(m_pack->isInstalled()));
        QCOMPARE(notices.count(), 1);

        QVERIFY(sayingsSettled(m_pack->remove()));
        QCOMPARE(notices.count(), 2);
        QCOMPARE(load(port, 1, 2).value(u"installed"_s).toBool(), false);
    }

    void countLine_data()
    {
        QTest::addColumn<QList<int>>("sections");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QList<int>{} << QString();
        QTest::newRow("one") << QList<int>{1} << u"رواية واحدة"_s;
        QTest::newRow("two in two sections") << QList<int>{1, 1} << u"روايتان"_s;
        QTest::newRow("three and one") << QList<int>{3, 1} << u"٤ روايات"_s;
        QTest::newRow("eleven") << QList<int>{11} << u"١١ روايةً"_s;
    }
    void countLine()
    {
        QFETCH(QList<int>, sections);
        QFETCH(QString, line);
        setNumeralsUseEastern(true);
        QVariantList entries;
        for (int n : sections) {
            QVariantList sayings;
            for (int i = 0; i < n; ++i)
                sayings << QVariantMap{{u"text"_s, u"ر"_s}};
            entries << QVariantMap{{u"sayings"_s, sayings}};
        }
        QCOMPARE(sayingsCountText(entries), line);
    }
};

QTEST_GUILESS_MAIN(TstStudySayings)
#include "tst_study_sayings.moc"
