// The study screens over the sample assets (SQ_SAMPLE_ASSET_DIR): settings and marks in
// memory, the application folders in a scratch tree, the tray in its full mode with
// SQ_GALLERY_SELECT naming the ayah (studyAyah: the first the sample gives both reflections
// and rhetoric notes, a thumun's opening), and the study services registered as the root
// view's binding registers them; grabbed images go beside the test binary.

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/study/study_database.h"
#include "features/quran/study/study_services.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

template <class T>
T settled(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.result();
}

// The first ayah (Qalun) with both reflections and rhetoric notes in the study database.
QVariantMap studyAyah()
{
    const std::optional<sq::Database> db = settled(sq::VererivoruDb::instance().database());
    if (!db)
        return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
    const sq::SqlRows rows = settled(db->rawQuery(QStringLiteral(
        "SELECT w.surah AS s, w.ayah AS a FROM waqafat_by_ayah w JOIN balagha_by_ayah b "
        "ON b.surah = w.surah AND b.ayah = w.ayah ORDER BY w.surah, w.ayah LIMIT 1")));
    if (rows.isEmpty())
        return {{QStringLiteral("surah"), 0}, {QStringLiteral("ayah"), 0}};
    const int surah = rows.first().value(u"s").toInt();
    const int hafs = rows.first().value(u"a").toInt();
    return {{QStringLiteral("surah"), surah},
            {QStringLiteral("ayah"), sq::qalunAyahNumbersForTafsir(surah, hafs).value(0, hafs)}};
}

// What a test file sets before it creates a screen: the ayah the reader's screen selects, the
// ayah the study data's screen reads.
class StudyQmlHooks : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void select(int surah, int ayah)
    {
        qputenv("SQ_GALLERY_SELECT", QStringLiteral("%1:%2").arg(surah).arg(ayah).toUtf8());
    }
    Q_INVOKABLE void consoleAyah(int surah, int ayah)
    {
        qputenv("SQ_GALLERY_AYAH", QStringLiteral("%1:%2").arg(surah).arg(ayah).toUtf8());
    }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    qputenv("SQ_GALLERY_AYAH", "2:196");
    // Once for the whole run (this runs for each test file).
    static bool installed = false;
    static QVariantMap ayah;
    if (!installed) {
        installed = true;
        static QTemporaryDir folders;
        sq::AppFolders::setOverrideRoot(folders.path());
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::QuranNotesRepository::installSharedForTesting(
            std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
        sq::TrayTools::setMode(sq::TrayMode::Full);
        sq::registerStudyServices(sq::ServiceRegistry::global());
        if (!assets.isEmpty())
            ayah = studyAyah();
    }
    qputenv("SQ_GALLERY_SELECT", "2:196");
    engine->rootContext()->setContextProperty(QStringLiteral("studyHooks"), new StudyQmlHooks(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("studyAyah"), ayah);
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "study_qml_setup.moc"
