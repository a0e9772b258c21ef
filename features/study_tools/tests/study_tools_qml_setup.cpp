// The hub's world in its Qt Quick test: the services the search reads (over the sample
// assets), the badge store, and a recording of the screens the rows and hits open.
#include "core/badges/app_new_features.h"
#include "core/theme/gallery_palette.h"
#include "features/search/search_gallery.h"
#include "features/search/search_history.h"
#include "features/search/search_navigation.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// Puts a recording port into the process-wide SearchNavigation for as long as it lives, and offers
// QML the recorded openings.
class StudyToolsTestHooks : public QObject
{
    Q_OBJECT
    // "screen" or "screen kind" for each push, "exam" for the exam.
    Q_PROPERTY(QStringList opened READ opened NOTIFY changed)

public:
    StudyToolsTestHooks()
    {
        sq::SearchGallery::ensureServices();
        sq::SearchScreensPort port;
        // A push of LibraryPacksScreen with kind "translation" is recorded as "LibraryPacksScreen
        // translation"; without a kind the screen name stands alone.
        port.pushStudyScreen = [this](const QString& screen, const QVariantMap& properties, QQuickItem*) {
            const QString kind = properties.value(QStringLiteral("kind")).toString();
            m_opened.append(kind.isEmpty() ? screen : screen + u' ' + kind);
            emit changed();
            return true;
        };
        port.openExam = [this](QQuickItem*) {
            m_opened.append(QStringLiteral("exam"));
            emit changed();
        };
        // Goes to the app's badge code rather than the recording, so a test can ask isNew()
        // afterwards.
        port.markFeatureOpened = [](const QString& id) { sq::markNewFeatureOpened(id); };
        sq::SearchNavigation::setScreensForTesting(port);
    }
    // The port's lambdas hold `this`, so it has to be taken out before the object goes.
    ~StudyToolsTestHooks() override { sq::SearchNavigation::setScreensForTesting(std::nullopt); }

    QStringList opened() const { return m_opened; }

    // Resets the recording and the shared search history between tests; badges already opened stay
    // as they are.
    Q_INVOKABLE void prepare(bool dark)
    {
        sq::publishGalleryPalette(dark);
        m_opened.clear();
        sq::SearchHistory::instance().clear();
        emit changed();
    }
    Q_INVOKABLE bool isNew(const QString& feature) const
    {
        sq::ensureNewFeaturesRegistered();
        return sq::NewBadges::instance()->isNew(feature);
    }

signals:
    void changed();

private:
    QStringList m_opened;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    // The temp folder is used only when the variable is unset.
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new StudyToolsTestHooks;
    // A context property takes no ownership, so the engine is made the parent and deletes the
    // hooks.
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("toolsTest"), hooks);
}

#include "study_tools_qml_setup.moc"
