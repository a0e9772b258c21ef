// The tafsir reader's screens over the sample assets (SQ_SAMPLE_ASSET_DIR): the real Quran text
// and library, preferences in memory, the clipboard caught, and the screens LibraryScreens
// pushes handed to the test (it pushes them onto its own page stack); grabbed images go beside
// the test binary.

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/share/system_share.h"
#include "core/theme/gallery_palette.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "features/library/library_screens.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class LibraryTestHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList copied READ copied NOTIFY copiedChanged)

public:
    explicit LibraryTestHooks(QObject* parent)
        : QObject(parent)
    {
        sq::ClipboardPort::install([this](const QString& text) {
            m_copied << text;
            emit copiedChanged();
        });
        sq::LibraryScreens::setPusher([this](QQmlComponent* screen, const QVariantMap& properties) {
            emit pushed(screen, properties);
            return true;
        });
    }
    ~LibraryTestHooks() override
    {
        sq::ClipboardPort::install({});
        sq::LibraryScreens::setPusher({});
    }

    QStringList copied() const { return m_copied; }
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
    Q_INVOKABLE QVariant storedList(const QString& key) const
    {
        const std::optional<QStringList> list = sq::Preferences::instance().getStringList(key);
        return list ? QVariant(*list) : QVariant();
    }

signals:
    void copiedChanged();
    void pushed(QQmlComponent* screen, const QVariantMap& properties);

private:
    QStringList m_copied;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    const bool sample = !assets.isEmpty() && QFile::exists(assets + u"/"_qs + QLatin1StringView(sq::QuranRepository::kAssetKey));
    static bool installed = false;
    if (!installed) {
        installed = true;
        if (sample)
            qputenv("SQ_ASSET_DIR", assets.toUtf8());
        static sq::testing::TempAppFolders folders;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        r.lazyPut<sq::QuranRepository>([] { return std::make_unique<sq::QuranRepository>(); });
        r.lazyPut<sq::LibraryRepository>(
            [] { return std::make_unique<sq::LibraryRepository>(std::make_unique<sq::LibraryJsonDataSource>()); });
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"), sample);
    engine->rootContext()->setContextProperty(QStringLiteral("libraryTest"), new LibraryTestHooks(engine));
}

#include "library_qml_setup.moc"
