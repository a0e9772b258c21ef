#include "core/app_services/app_version_info.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/settings/settings_controller.h"
#include "core/guide/guide_service.h"
#include "features/settings/settings_gallery.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QObject>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// What the QML tests of the settings screens need besides the rooms: where screenshots go
// ("SQ_SHOT_DIR", none by default), a light or dark palette, and the reader-tour requests
// the guide service saw.
class ShotSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dir READ dir CONSTANT)
    Q_PROPERTY(int tourRequests READ tourRequests NOTIFY tourRequested)

public:
    explicit ShotSupport(QObject* parent)
        : QObject(parent)
    {
        connect(&sq::GuideService::instance(), &sq::GuideService::requestedChanged, this, [this] {
            if (sq::GuideService::instance().requested() == QLatin1String("reader")) {
                ++m_tourRequests;
                emit tourRequested();
            }
        });
    }
    QString dir() const { return qEnvironmentVariable("SQ_SHOT_DIR"); }
    int tourRequests() const { return m_tourRequests; }

    Q_INVOKABLE void useDark(bool dark) { sq::SettingsGallery().useDark(dark); }

signals:
    void tourRequested();

private:
    int m_tourRequests = 0;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool done = false;
    if (!done) {
        done = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        static sq::testing::TempAppFolders folders;
        sq::AppVersionInfo::setManifestReaderForTesting([] { return QStringLiteral("version: 1.2.3+45\n"); });
        sq::SettingsController::ensureRegistered();
    }
    engine->rootContext()->setContextProperty(QStringLiteral("shots"), new ShotSupport(engine));
}

#include "settings_qml_setup.moc"
