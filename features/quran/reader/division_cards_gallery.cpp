/*
 * Stands in for a page leaf so that its surah and thumun cards can be opened on their own. open()
 * fills the ports of a LeafPageCards with lambdas over the registry's repositories and this
 * object's own page and context, then opening() looks up the card that the environment asks for.
 * Both lookups end in a whenFinished callback that sets m_page before it asks m_cards for the
 * card, because the page port reads that field. opened turns true only after a card has been asked
 * for, so a missing geometry repository or an unmatched medallion leaves it false.
 */
#include "features/quran/reader/division_cards_gallery.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/quran/reader/leaf_page_cards.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/study/division_cards/division_card_sheets.h"

#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

void logged(const QString& what)
{
    debugLog(u"[DivisionCardsGallery] "_s, what);
}

// "surah:18", "thumn:19", "sajda:2": the kind and its number.
std::pair<QString, int> asked()
{
    // The default applies only when the variable is unset. value() gives an empty string for a
    // part that is not there, so "sajda" without a colon yields the number 0 instead of reading
    // past the list.
    const QStringList parts = qEnvironmentVariable("SQ_GALLERY_DIVISION", u"surah:18"_s).split(u':');
    return {parts.value(0), parts.value(1).toInt()};
}

} // namespace

DivisionCardsGallery::DivisionCardsGallery(QObject* parent)
    : QObject(parent)
{
}

// Defined here because the header only forward-declares LeafPageCards, and the unique_ptr needs
// the complete type to delete it.
DivisionCardsGallery::~DivisionCardsGallery() = default;

void DivisionCardsGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
}

void DivisionCardsGallery::open(QQuickItem* context)
{
    // A null context returns before anything is stored, so a later call can still open the card;
    // once m_cards exists, further calls do nothing.
    if (m_cards || !context)
        return;
    m_context = context;
    ServiceRegistry& registry = ServiceRegistry::global();
    // Either pointer may be null. The ports below then answer with ready, empty results, so
    // callers still get a future that finishes.
    QuranRepository* quran = registry.tryFind<QuranRepository>();
    ThumunRepository* thumuns = registry.tryFind<ThumunRepository>();
    LeafPageCards::Ports ports;
    ports.page = [this] { return m_page; };
    ports.mounted = [this] { return !m_context.isNull(); };
    ports.surah = [quran](int surah) {
        return quran ? quran->getSurah(surah) : QtFuture::makeReadyFuture(std::optional<SurahModel>());
    };
    ports.surahStartJuz = [quran] {
        return quran ? quran->getSurahStartJuzMapFromTable() : QtFuture::makeReadyFuture(QMap<int, int>());
    };
    ports.thumuns = [thumuns]() -> std::optional<QFuture<QList<ThumunModel>>> {
        // No repository gives nullopt, while a failed init() gives a future with an empty list.
        if (!thumuns)
            return std::nullopt;
        return thumuns->init().then([thumuns] { return thumuns->all(); }).onFailed([] { return QList<ThumunModel>(); });
    };
    ports.navigateToThumn = [](const ThumunModel& t) { logged(u"go to thumun %1"_s.arg(t.id)); };
    ports.surahName = [](int surah) { return QString::number(surah); };
    ports.reciteSurah = [](int surah, const QString&) { logged(u"recite surah %1"_s.arg(surah)); };
    ports.reciteDivision = [](int thumn, bool whole) { logged(u"recite thumun %1 %2"_s.arg(thumn).arg(whole)); };
    ports.playFrom = [](int surah, int ayah) {
        logged(u"play from %1:%2"_s.arg(surah).arg(ayah));
        return QtFuture::makeReadyFuture();
    };
    ports.tafsirChoices = [](int surah, int ayah) { logged(u"tafsir %1:%2"_s.arg(surah).arg(ayah)); };
    ports.exportPageCount = [](int) { return QtFuture::makeReadyFuture(0); };
    ports.showSurahCard = [this](SurahCardActions actions, SurahCardData data) {
        return DivisionCardSheets::showSurahCard(m_context, std::move(actions), std::move(data));
    };
    ports.showThumnCard = [this](ThumnCardActions actions, ThumnCardData data) {
        return DivisionCardSheets::showThumnCard(m_context, std::move(actions), std::move(data));
    };
    // Must exist before opening() runs, since its callbacks call through m_cards.
    m_cards = std::make_unique<LeafPageCards>(std::move(ports));
    opening();
}

void DivisionCardsGallery::opening()
{
    const auto [kind, number] = asked();
    const auto done = [this] {
        m_opened = true;
        emit openedChanged();
    };
    if (kind == u"surah") {
        auto* geometry = ServiceRegistry::global().tryFind<LibyanMushafGeometryRepository>();
        if (!geometry)
            return;
        whenFinished(this, geometry->pageRangeForSurah(number),
                     [number, done](DivisionCardsGallery& self, QFuture<std::optional<LibyanPageRange>> range) {
                         // result() rethrows a failed lookup. The catch keeps m_page as it was,
                         // and the card is still shown.
                         try {
                             self.m_page = range.result().value_or(LibyanPageRange{}).first;
                         } catch (...) {
                         }
                         self.m_cards->showSurahCard(number, self.m_page);
                         done();
                     });
        return;
    }
    // The medallion of the frame table: thumun n's, or the n-th that is only a sajda place.
    whenFinished(this, SdqFullPageArt::instance().data(),
                 [kind, number, done](DivisionCardsGallery& self, QFuture<SdqFullPageDataPtr> loaded) {
                     SdqFullPageDataPtr table;
                     try {
                         table = loaded.result();
                     } catch (...) {
                     }
                     // Counts across pages; QMap iterates in ascending key order, so the n-th is
                     // counted from the lowest page.
                     int sajdas = 0;
                     const QMap<int, SdqPagePlacement> placements = table ? table->placements() : QMap<int, SdqPagePlacement>();
                     for (auto it = placements.cbegin(); it != placements.cend(); ++it) {
                         for (const SdqMedallion& medallion : it.value().medallions) {
                             // The increment runs only for medallions without a thumn: with
                             // "sajda:2" the first makes the count 1 and is passed over, the
                             // second makes it 2 and matches.
                             const bool match = kind == u"sajda" ? !medallion.thumn && ++sajdas == number
                                                                 : medallion.thumn == number;
                             if (!match)
                                 continue;
                             self.m_page = it.key();
                             self.m_cards->showSdqThumnCard(medallion);
                             done();
                             return;
                         }
                     }
                     logged(u"no medallion for "_s + qEnvironmentVariable("SQ_GALLERY_DIVISION"));
                 });
}

} // namespace sq
