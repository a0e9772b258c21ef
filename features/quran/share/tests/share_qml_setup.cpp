#include "core/prefs/preferences.h"
#include "core/share/system_share.h"
#include "core/theme/app_text_styles.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/share/ayah_card_share.h"
#include "features/quran/share/card_options_store.h"
#include "features/quran/share/export_progress_overlay.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// Overlays for the tests' items, owned by the engine.
class ShareTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE sq::ExportProgressOverlay* overlayFor(QQuickItem* context)
    {
        return sq::readerExportProgress(context).release();
    }

    // A card of a short typeset text shared from the context, as the reader shares one: the
    // saved options are `saved` ("paper", "photo" or "" for none), the share fails when
    // `failing`. Shares are recorded (names, subjects, texts) instead of saved.
    Q_INVOKABLE void shareCard(QQuickItem* context, bool openStudio, const QString& saved, bool failing)
    {
        if (!m_share) {
            m_share = new sq::RecordingSystemShare;
            sq::SystemShare::install(std::unique_ptr<sq::SystemShare>(m_share));
            sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        }
        m_share->failWith = failing ? QStringLiteral("no share") : QString();
        sq::PreferenceStore& store = sq::Preferences::instance();
        store.remove(QString::fromLatin1(sq::kCardOptionsKey));
        if (!saved.isEmpty()) {
            sq::MushafCardOptions options;
            if (saved == u"paper")
                options.backgroundId.reset();
            sq::saveMushafCardOptionsTo(store, options);
        }
        auto subject = std::make_shared<sq::MushafCardSubject>();
        subject->text = QStringLiteral("الٓمٓ");
        subject->caption = QStringLiteral("سُورَةُ البقرة ﴿١﴾");
        const sq::MushafPalette palette = *sq::MushafPalettes::builtInById(u"default_light");
        sq::shareAyahCard(context, QRectF(10, 10, 40, 40), openStudio, QStringLiteral("الرسالة"), palette,
                          QStringLiteral("البقرة-1"), subject)
            .then(this, [this] { emit cardShareDone(); });
    }
    Q_INVOKABLE QStringList sharedNames() const
    {
        QStringList names;
        for (const auto& share : m_share ? m_share->files : QList<sq::RecordingSystemShare::FileShare>()) {
            for (const sq::ShareEntry& entry : share.entries)
                names << QFileInfo(entry.path).fileName() + u'|' + entry.mimeType + u'|' + share.subject + u'|'
                        + share.text;
        }
        return names;
    }

signals:
    void cardShareDone();

private:
    sq::RecordingSystemShare* m_share = nullptr;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    engine->rootContext()->setContextProperty(
        QStringLiteral("sampleAssets"), !assets.isEmpty() && QDir(assets).exists(QStringLiteral("packages/mushaf_share")));
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    // The icon font, as start-up installs it before the first window (only its files: the
    // text fonts stay the machine's).
    static QTemporaryDir iconFonts;
    static bool installed = false;
    if (!installed) {
        installed = true;
        const QDir bundled(qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QStringLiteral("/assets/fonts"));
        for (const char* file : {"fa-solid-900.ttf", "fa-regular-400.ttf"})
            QFile::copy(bundled.filePath(QLatin1String(file)), QDir(iconFonts.path()).filePath(QLatin1String(file)));
        sq::AppFonts::installBundled(iconFonts.path());
    }
    auto* hooks = new ShareTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("shareTest"), hooks);
}

#include "share_qml_setup.moc"
