#include "core/prefs/preferences.h"
#include "core/share/system_share.h"
#include "core/theme/app_text_styles.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/share/ayah_card_share.h"
#include "features/quran/share/card_options_store.h"
#include "features/quran/share/card_picture_picker.h"
#include "features/quran/share/export_progress_overlay.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtGui/QPainterPath>

namespace {

// The picture dialog answered by the test: the next path (or a cancel), at once or when told.
class TestPicturePicker : public sq::CardPicturePicker
{
public:
    std::optional<QString> next;
    bool hold = false;
    std::shared_ptr<QPromise<std::optional<QString>>> pending;
    QFuture<std::optional<QString>> pickPicture(QQuickItem*) override
    {
        if (!hold)
            return QtFuture::makeReadyFuture(next);
        pending = std::make_shared<QPromise<std::optional<QString>>>();
        pending->start();
        return pending->future();
    }
};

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
        prepare();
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
    // The studio over the context as the reader opens it ("تخصيص الصورة"), for a short typeset
    // passage that carries a header band (gold and green) when `withHeader`, in the light or
    // dark palette; nothing saved before. `studioClosed` once its sheet has closed.
    Q_INVOKABLE void openStudio(QQuickItem* context, bool withHeader, bool dark)
    {
        prepare();
        m_share->failWith.clear();
        sq::Preferences::instance().remove(QString::fromLatin1(sq::kCardOptionsKey));
        auto subject = std::make_shared<sq::MushafCardSubject>();
        subject->text = QStringLiteral("الٓمٓ ذَٰلِكَ ٱلۡكِتَٰبُ لَا رَيۡبَۛ فِيهِۛ هُدٗى لِّلۡمُتَّقِينَ");
        subject->caption = QStringLiteral("سُورَةُ البقرة ﴿١﴾");
        if (withHeader) {
            sq::MushafCardHeader header;
            header.box = QRectF(0.05, 0.1, 0.9, 0.06);
            header.pageSize = QSizeF(1000, 1400);
            QPainterPath band;
            band.addRoundedRect(QRectF(50, 140, 900, 84), 20, 20);
            band.addRoundedRect(QRectF(70, 156, 860, 52), 14, 14);
            QPainterPath medallions;
            medallions.addEllipse(QPointF(110, 182), 22, 22);
            medallions.addEllipse(QPointF(890, 182), 22, 22);
            header.paths = {{std::nullopt, band, sq::MushafLayerRole::gold},
                            {std::nullopt, medallions, sq::MushafLayerRole::green}};
            subject->header = header;
        }
        const sq::MushafPalette palette =
            *sq::MushafPalettes::builtInById(dark ? u"default_dark" : u"default_light");
        sq::shareAyahCard(context, QRectF(10, 10, 40, 40), true, QStringLiteral("الرسالة"), palette,
                          QStringLiteral("البقرة-1"), subject)
            .then(this, [this] { emit studioClosed(); });
    }
    // A picture of the user's on disk, for the dialog to answer with.
    Q_INVOKABLE QString writePicture(const QString& name, const QColor& colour)
    {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_pictures.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // The dialog's next answer: a path, or "" for a cancel; held until answerPick when `hold`.
    Q_INVOKABLE void setNextPick(const QString& path, bool hold)
    {
        prepare();
        m_picker->next = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        m_picker->hold = hold;
    }
    Q_INVOKABLE void answerPick()
    {
        if (!m_picker || !m_picker->pending)
            return;
        m_picker->pending->addResult(m_picker->next);
        m_picker->pending->finish();
        m_picker->pending.reset();
    }
    Q_INVOKABLE void failShares(bool failing) { prepare(); m_share->failWith = failing ? QStringLiteral("no share") : QString(); }
    Q_INVOKABLE QString savedOptions() const
    {
        return sq::Preferences::instance().getString(QString::fromLatin1(sq::kCardOptionsKey)).value_or(QString());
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
    void studioClosed();

private:
    void prepare()
    {
        if (m_share)
            return;
        m_share = new sq::RecordingSystemShare;
        sq::SystemShare::install(std::unique_ptr<sq::SystemShare>(m_share));
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        m_picker = new TestPicturePicker;
        sq::CardPicturePicker::install(std::unique_ptr<sq::CardPicturePicker>(m_picker));
    }

    sq::RecordingSystemShare* m_share = nullptr;
    TestPicturePicker* m_picker = nullptr;
    QTemporaryDir m_pictures;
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
