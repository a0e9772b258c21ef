// The study cards in the tray view alone, over study content the tests set and hold: the
// extras by ayah, any other section by section (answered, held until let go, or failing);
// settings and marks in memory, the study room's cards registered as the app registers them,
// no Quran text (so the tray's surah names stay numbers), the screens the cards push and the
// taps they give recorded; grabbed images go beside the test binary. The sample assets, when
// built, give the icon font and the sample marker (the fixed source lines say they are samples).

#include "core/numerals/numerals.h"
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
#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <memory>
#include <stdexcept>

namespace {

// The extras the tests set, by "surah:ayah"; the other sections' values by section. While held,
// the extras' loads (or a held section's) wait until the tests let them go; a failing section's
// loads fail. Every load is counted with the ayah it was for.
class StudyCardsContent : public sq::TrayStudyContent
{
public:
    using Promise = std::shared_ptr<QPromise<QVariant>>;

    QFuture<QVariant> load(sq::TraySection section, const sq::TrayStudyRequest& request) override
    {
        loads.append(QVariantMap{{QStringLiteral("section"), int(section)},
                                 {QStringLiteral("surah"), request.surah},
                                 {QStringLiteral("ayah"), request.ayah}});
        const bool extras = section == sq::TraySection::Extras;
        const QVariant value = extras ? this->extras.value(QStringLiteral("%1:%2").arg(request.surah).arg(request.ayah))
                                      : values.value(section);
        if (extras ? !held : !heldSections.contains(section)) {
            if (failing.contains(section))
                return QtFuture::makeExceptionalFuture<QVariant>(std::make_exception_ptr(std::runtime_error("a bad row")));
            return QtFuture::makeReadyFuture(value);
        }
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        waiting.append({promise, value});
        waitingSection.append(section);
        return promise->future();
    }
    QFuture<QList<sq::TrayTafsirBook>> tafsirBooks() override { return QtFuture::makeReadyFuture(books); }
    QFuture<QList<QPair<int, int>>> topicAyahs(qint64 topicId) override
    {
        return QtFuture::makeReadyFuture(topicPlaces.value(topicId));
    }
    // The passage the tests set for every book, its text ended by the book's id.
    QFuture<sq::TrayTafsirPassage> tafsirPassage(const QString& book, const sq::TrayStudyRequest&) override
    {
        sq::TrayTafsirPassage shown = passage;
        if (!shown.text.isEmpty())
            shown.text += QStringLiteral(" [") + book + QStringLiteral("]");
        return QtFuture::makeReadyFuture(shown);
    }
    void release()
    {
        held = false;
        releaseWhere([](sq::TraySection s) { return s == sq::TraySection::Extras; }, -1);
    }
    // Lets `count` held loads of the section go, the oldest first, each with the section's
    // value now (or its failure).
    void releaseSection(sq::TraySection section, int count)
    {
        releaseWhere([section](sq::TraySection s) { return s == section; }, count);
    }
    void reset()
    {
        releaseWhere([](sq::TraySection) { return true; }, -1);
        values.clear();
        heldSections.clear();
        failing.clear();
        loads.clear();
        books.clear();
        passage = {};
        topicPlaces.clear();
    }

    QVariantMap extras;
    QList<sq::TrayTafsirBook> books;
    QHash<qint64, QList<QPair<int, int>>> topicPlaces;
    sq::TrayTafsirPassage passage;
    bool held = false;
    QHash<sq::TraySection, QVariant> values;
    QSet<sq::TraySection> heldSections;
    QSet<sq::TraySection> failing;
    QVariantList loads;
    QList<std::pair<Promise, QVariant>> waiting;
    QList<sq::TraySection> waitingSection;

private:
    template <class Which>
    void releaseWhere(Which which, int count)
    {
        for (qsizetype i = 0; i < waiting.size() && count != 0;) {
            const sq::TraySection section = waitingSection[i];
            if (!which(section)) {
                ++i;
                continue;
            }
            auto [promise, value] = waiting.takeAt(i);
            waitingSection.removeAt(i);
            if (section != sq::TraySection::Extras)
                value = values.value(section);
            if (failing.contains(section))
                promise->setException(std::make_exception_ptr(std::runtime_error("a bad row")));
            else
                promise->addResult(value);
            promise->finish();
            --count;
        }
    }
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
    // The ayahs [{surah, ayah}] a topic's chip lists.
    Q_INVOKABLE void setTopicAyahs(qint64 topicId, const QVariantList& places)
    {
        QList<QPair<int, int>>& list = cardsContent().topicPlaces[topicId];
        list.clear();
        for (const QVariant& place : places)
            list.append({place.toMap().value(QStringLiteral("surah")).toInt(), place.toMap().value(QStringLiteral("ayah")).toInt()});
    }
    Q_INVOKABLE void holdExtras() { cardsContent().held = true; }
    Q_INVOKABLE void releaseExtras() { cardsContent().release(); }
    // Another section: its value, held loads, failing loads, and its loads let go.
    Q_INVOKABLE void set(int section, const QVariant& value)
    {
        cardsContent().values.insert(sq::TraySection(section), value);
        cardsContent().failing.remove(sq::TraySection(section));
    }
    // The tafsir books ({id, title}) and the passage every book gives ({text, range,
    // focusStart, focusEnd}); the next tray loads them.
    Q_INVOKABLE void setTafsir(const QVariantList& books, const QVariantMap& passage)
    {
        cardsContent().books.clear();
        for (const QVariant& b : books) {
            const QVariantMap book = b.toMap();
            cardsContent().books.append({book.value(QStringLiteral("id")).toString(),
                                         book.value(QStringLiteral("title")).toString(), {}, 0});
        }
        sq::TrayTafsirPassage p;
        p.text = passage.value(QStringLiteral("text")).toString();
        if (passage.contains(QStringLiteral("range")))
            p.range = passage.value(QStringLiteral("range")).toString();
        p.focusStart = passage.value(QStringLiteral("focusStart"), -1).toInt();
        p.focusEnd = passage.value(QStringLiteral("focusEnd"), -1).toInt();
        cardsContent().passage = p;
    }
    Q_INVOKABLE void fail(int section) { cardsContent().failing.insert(sq::TraySection(section)); }
    Q_INVOKABLE void hold(int section, bool on)
    {
        if (on)
            cardsContent().heldSections.insert(sq::TraySection(section));
        else
            cardsContent().heldSections.remove(sq::TraySection(section));
    }
    Q_INVOKABLE void release(int section, int count = 1) { cardsContent().releaseSection(sq::TraySection(section), count); }
    // Every section but the extras answers none again, nothing held or failing.
    Q_INVOKABLE void reset() { cardsContent().reset(); }
    Q_INVOKABLE void notify(int section) { emit cardsContent().sectionChanged(sq::TraySection(section)); }
    Q_INVOKABLE QVariantList loads() const { return cardsContent().loads; }
    Q_INVOKABLE void setEasternDigits(bool on) { sq::setNumeralsUseEastern(on); }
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
