/*
 * Fills a test gallery with ayah cards. A queued call starts the build, which takes a list of
 * plans one at a time: it awaits the card's subject, then its background, and hands a finished
 * card to the gallery, so the cards appear one by one. The gallery may be destroyed during any of
 * these waits, so it is held through a QPointer that is checked before it is used again.
 */
#include "features/quran/share/share_card_gallery.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "core/theme/mushaf_palettes.h"
#include "data/quran/quran_repository.h"
#include "features/quran/share/card_export.h"
#include "features/quran/share/mushaf_export_service.h"
#include "packages/mushaf_share/card_ink.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

namespace sq {

ShareGalleryCard::ShareGalleryCard(QString title, MushafCardSubjectPtr subject, MushafCardOptions options,
                                   MushafInks inks, QImage background, QObject* parent)
    : MushafCardSource(parent)
    , m_title(std::move(title))
    , m_subject(std::move(subject))
    , m_options(std::move(options))
    , m_inks(inks)
    , m_background(std::move(background))
{
}

namespace {

// One card to make. The defaults give a photo ground, light inks and no header, so a plan names
// only what differs; no background means the paper ground. The plans are filled by position, so a
// new field belongs at the end.
struct Plan
{
    QString title;
    ShareCardGallery::Passage passage;
    std::optional<QString> background = QString::fromLatin1(kDefaultCardBackgroundId);
    QString palette = QStringLiteral("default_light");
    bool header = false;
};

// The grid: what a card of each kind looks like over the sample pages.
QList<Plan> gridPlans()
{
    return {
        {QStringLiteral("آية في سطر"), {112, 1, 1}},
        {QStringLiteral("مقطع في ثلاثة أسطر"), {2, 8, 9}},
        {QStringLiteral("آية من الصفحة الأولى"), {1, 2, 2}},
        {QStringLiteral("الورق فاتحًا"), {2, 255, 255}, std::nullopt},
        {QStringLiteral("الورق داكنًا"), {2, 255, 255}, std::nullopt, QStringLiteral("default_dark")},
        {QStringLiteral("صورة فاتحة"), {2, 255, 255}, QStringLiteral("desert-dunes_01")},
        {QStringLiteral("مع رأس السورة"), {3, 1, 1}, QString::fromLatin1(kDefaultCardBackgroundId),
         QStringLiteral("default_light"), true},
        {QStringLiteral("رأس السورة على الورق"), {112, 1, 1}, std::nullopt, QStringLiteral("default_light"), true},
    };
}

MushafInks inksOf(const QString& palette)
{
    // An unknown palette id falls back to a default-built palette, so a card still gets inks.
    const MushafPalette* found = MushafPalettes::builtInById(palette);
    return MushafInks::of(found ? *found : MushafPalette());
}

CoFuture<void> buildBody(QPointer<ShareCardGallery> gallery, QList<Plan> plans,
                         std::function<void(ShareGalleryCard*)> add)
{
    ServiceRegistry& r = ServiceRegistry::global();
    auto* service = r.tryFind<MushafExportService>();
    auto* quran = r.tryFind<QuranRepository>();
    // Without these services no card is made, but the build still ends normally, so the gallery
    // becomes ready and stays empty.
    if (!service || !quran)
        co_return;
    QFuture<QList<SurahModel>> loading = onUiThread(quran->getAllSurahs());
    const QList<SurahModel> surahs = co_await loading;
    for (const Plan& plan : plans) {
        // The number stands in for the name when the list does not hold the surah: surah 112 would
        // be captioned with "112".
        QString name = QString::number(plan.passage.surah);
        for (const SurahModel& s : surahs) {
            if (s.num == plan.passage.surah)
                name = s.nameAr;
        }
        QString caption = MushafExportService::ayahCardCaption(name, plan.passage.first);
        QFuture<MushafCardSubjectPtr> making =
            service->passageSubject(caption, plan.passage.first, plan.passage.last, plan.passage.surah);
        const MushafCardSubjectPtr subject = co_await making;
        if (!gallery)
            co_return;
        if (!subject) {
            debugLog(QStringLiteral("[MushafShare] "), QStringLiteral("gallery: no subject for ") + plan.title);
            continue;
        }
        MushafCardOptions options;
        options.backgroundId = plan.background;
        options.shape = suggestedMushafCardShape(*subject);
        options.showHeader = plan.header;
        QImage background;
        // A background that fails to decode leaves the image null, and the card is made all the
        // same.
        try {
            QFuture<QImage> decoding = decodeShareBackground(options.backgroundId);
            background = co_await decoding;
        } catch (...) {
            debugLog(QStringLiteral("[MushafShare] "), QStringLiteral("gallery: background did not decode"));
        }
        if (!gallery)
            co_return;
        // The gallery is the card's parent and deletes it, so the plain pointers in its list need
        // no other owner.
        add(new ShareGalleryCard(plan.title, subject, options, inksOf(plan.palette), background, gallery));
    }
}

} // namespace

ShareCardGallery::ShareCardGallery(QObject* parent)
    : QObject(parent)
{
    // Queued, so that the build starts from the event loop after the constructor has returned,
    // when the creator has had the chance to connect to cardsChanged.
    QMetaObject::invokeMethod(this, &ShareCardGallery::build, Qt::QueuedConnection);
}

std::optional<ShareCardGallery::Passage> ShareCardGallery::parsePassage(const QString& text)
{
    // At most three digits a number, so toInt cannot overflow. The anchors refuse extra text, such
    // as "2:1-5,7".
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3}):(\\d{1,3})(?:-(\\d{1,3}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    Passage passage{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(2).toInt()};
    if (match.hasCaptured(3))
        passage.last = match.captured(3).toInt();
    // "115:1", "2:0" and "2:5-3" are refused here. The ayah is not checked against the surah's
    // length, so "2:999" passes and it is left to the export service to find no subject.
    if (passage.surah < 1 || passage.surah > 114 || passage.first < 1 || passage.last < passage.first)
        return std::nullopt;
    return passage;
}

void ShareCardGallery::build()
{
    QList<Plan> plans = gridPlans();
    // A variable that is unset or does not parse leaves the grid in place. A valid one replaces it
    // with a single card that has the text as its title and the default look.
    if (const std::optional<Passage> one = parsePassage(qEnvironmentVariable("SQ_GALLERY_AYAH")))
        plans = {{qEnvironmentVariable("SQ_GALLERY_AYAH"), *one}};
    QPointer<ShareCardGallery> self(this);
    const auto add = [self](ShareGalleryCard* card) {
        if (!self)
            return;
        self->m_cards.append(card);
        emit self->cardsChanged();
    };
    // `this` as the context runs the step in the gallery's thread and drops it if the gallery is
    // gone. The step is skipped when the build fails, so ready then stays false. It emits
    // cardsChanged because ready shares that signal with cards.
    buildBody(self, plans, add).future().then(this, [self] {
        if (!self)
            return;
        self->m_ready = true;
        emit self->cardsChanged();
    });
}

} // namespace sq
