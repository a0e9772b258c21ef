// The extras' study cards in the tray view alone, over study content the tests set and hold:
// settings and marks in memory, the study room's cards registered as the app registers them,
// no Quran text (so the tray's surah names stay numbers), the screens the cards push and the
// taps they give recorded; grabbed images go beside the test binary.

#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/study/study_cards.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/tests/tray_test_room_host.h"
#include "features/quran/tray/tray_study_content.h"
#include "features/quran/tray_tools/tray_tools.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QDir>
#include <QtCore/QPromise>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <memory>

namespace {

// The extras the tests set, by "surah:ayah"; every other section holds nothing. While held,
// the extras' loads wait until the tests let them go.
class StudyCardsContent : public sq::TrayStudyContent
{
public:
    QFuture<QVariant> load(sq::TraySection section, const sq::TrayStudyRequest& request) override
    {
        if (section != sq::TraySection::Extras)
            return QtFuture::makeReadyFuture(QVariant());
        const QVariant value = extras.value(QStringLiteral("%1:%2").arg(request.surah).arg(request.ayah));
        if (!held)
            return QtFuture::makeReadyFuture(value);
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        waiting.append({promise, value});
        return promise->future();
    }
    QFuture<QList<sq::TrayTafsirBook>> tafsirBooks() override { return QtFuture::makeReadyFuture(QList<sq::TrayTafsirBook>()); }
    QFuture<QString> tafsirText(const QString&, const sq::TrayStudyRequest&) override
    {
        return QtFuture::makeReadyFuture(QString());
    }
    void release()
    {
        held = false;
        for (const auto& [promise, value] : std::exchange(waiting, {})) {
            promise->addResult(value);
            promise->finish();
        }
    }

    QVariantMap extras;
    bool held = false;
    QList<std::pair<std::shared_ptr<QPromise<QVariant>>, QVariant>> waiting;
};

StudyCardsContent& cardsContent()
{
    static StudyCardsContent content;
    return content;
}

class StudyCardsHooks : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void setExtras(int surah, int ayah, const QVariantMap& extras)
    {
        cardsContent().extras.insert(QStringLiteral("%1:%2").arg(surah).arg(ayah), extras);
    }
    Q_INVOKABLE void clearExtras() { cardsContent().extras.clear(); }
    Q_INVOKABLE void holdExtras() { cardsContent().held = true; }
    Q_INVOKABLE void releaseExtras() { cardsContent().release(); }
    // The tool card the next tray opens on, as the tray remembers none.
    Q_INVOKABLE void openOnCard(const QString& tool)
    {
        sq::AyahTrayCards::resetForTesting();
        qputenv("SQ_GALLERY_CARD", tool.toUtf8());
    }
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
    Q_INVOKABLE QVariantMap plan(QSizeF size, const QVariantList& lines, QRectF anchor, int detent, const QVariant& heldHeight,
                                 bool compact, bool inSpread, double panelWidth) const
    {
        return sq::testing::trayTestRoom(size, lines, anchor, detent, heldHeight, compact, inSpread, panelWidth);
    }
    // The screens pushed over the shell since the last clear: {file, properties, component};
    // and the light taps given meanwhile.
    Q_INVOKABLE QVariantList pushed() const { return m_pushed; }
    Q_INVOKABLE int lightTaps() const { return m_lightTaps; }
    Q_INVOKABLE void clearPushed()
    {
        m_pushed.clear();
        m_lightTaps = 0;
    }
    void record(QQmlComponent* screen, const QVariantMap& properties)
    {
        m_pushed.append(QVariantMap{{QStringLiteral("file"), screen ? screen->url().fileName() : QString()},
                                    {QStringLiteral("properties"), properties},
                                    {QStringLiteral("component"), QVariant::fromValue(static_cast<QObject*>(screen))}});
    }
    void tap(sq::HapticKind kind)
    {
        if (kind == sq::HapticKind::LightImpact)
            ++m_lightTaps;
    }

private:
    QVariantList m_pushed;
    int m_lightTaps = 0;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    // The icon font comes from the sample assets' folder when they are built.
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR").toUtf8());
    static bool installed = false;
    if (!installed) {
        installed = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::QuranNotesRepository::installSharedForTesting(
            std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:")));
        sq::TrayTools::setMode(sq::TrayMode::Full);
        sq::ServiceRegistry& registry = sq::ServiceRegistry::global();
        registry.putUnowned<sq::TrayStudyContent>(cardsContent());
        registry.put<sq::TrayStudyCards>(std::make_unique<sq::StudyTrayCards>());
    }
    auto* hooks = new StudyCardsHooks(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("cardsHooks"), hooks);
    sq::ShellNavigation::setScreenNavigator({[hooks](QQmlComponent* screen, const QVariantMap& properties) {
                                                 hooks->record(screen, properties);
                                                 return true;
                                             },
                                             [] { return true; }});
    sq::Haptics::setSink([hooks](sq::HapticKind kind) { hooks->tap(kind); });
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "study_cards_qml_setup.moc"
