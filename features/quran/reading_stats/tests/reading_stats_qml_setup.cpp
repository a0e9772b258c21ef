/*
 * Prepares the QML tests of the statistics screen: the setup function gives the engine an output
 * directory and a hooks object, through which a test fills the shared repository.
 */
#include "core/theme/gallery_palette.h"
#include "features/quran/reading_stats/reading_stats_gallery.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// Seeds the shared log before a screen is made, and picks the chrome.
class ReadingStatsTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void seed(const QString& kind, bool dark)
    {
        auto repository = std::make_unique<sq::ReadingStatsRepository>(QStringLiteral(":memory:"));
        // Waits, so the rows are in place before the repository becomes the shared one.
        repository->putDaysForTesting(sq::sampleReadingLog(kind, QDate::currentDate())).waitForFinished();
        sq::ReadingStatsRepository::installForTesting(std::move(repository));
        sq::publishGalleryPalette(dark);
    }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new ReadingStatsTestHooks;
    // A context property does not own its object; the engine as parent deletes it.
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("statsTest"), hooks);
}

#include "reading_stats_qml_setup.moc"
