/*
 * Runs the tray's data and navigation: it takes the ayah's inputs, asks for its study sections and
 * keeps their answers, the shown card, the open menu and the open topic. While mounted, the first
 * setInputs starts the tray and later ones update it; dispose unmounts it and remount readies it
 * for a new start. Loads of a section, a passage or the note carry a ticket of generation, surah
 * and ayah, and their answers are kept only while that ticket holds. Section data is written
 * through changed(), which moves the revisions and tells the views at once or, inside runLoaders,
 * at the end.
 */
#include "features/quran/tray/ayah_tray_state.h"

#include "core/layout/layout_utils.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "core/settings/study_text_scale.h"
#include "data/quran/quran_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/tray/ayah_tray_cards.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Runs `fn(state, result)` on the UI thread once the future settles: the result, or none
// when the load failed or was cancelled; nothing when the state is gone by then, nor once the
// application is going (a load still running at quit settles while the application is torn
// down, where a continuation bound to it would assert). Handed over by hand: at once on the
// UI thread, queued from another.
template <class T, class Fn>
void whenSettled(QFuture<T> future, AyahTrayState* owner, Fn fn)
{
    QPointer<AyahTrayState> self(owner);
    // The owner is tested inside the handed-over call, not here, because it can be destroyed
    // between the future settling and a queued call running.
    const auto settle = [self, fn](std::optional<T> result) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QCoreApplication::closingDown())
            return;
        QMetaObject::invokeMethod(app, [self, fn, result = std::move(result)]() mutable {
            if (self)
                fn(*self, std::move(result));
        });
    };
    // The continuation takes the future itself, so it also runs for a load that threw. A cancelled
    // load skips it and arrives through onCanceled; both failures reach fn as an empty result.
    future
        .then([settle](QFuture<T> f) {
            std::optional<T> result;
            try {
                result = f.result();
            } catch (...) {
            }
            settle(std::move(result));
        })
        .onCanceled([settle] { settle(std::nullopt); });
}

// The registered Quran text's surahs; none without the repository.
std::optional<QFuture<QList<TraySurahName>>> registeredSurahNames()
{
    const QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
    if (!quran)
        return std::nullopt;
    return quran->getAllSurahs().then([](const QList<SurahModel>& surahs) {
        QList<TraySurahName> names;
        names.reserve(surahs.size());
        for (const SurahModel& s : surahs)
            names.append({s.num, s.nameAr, s.ayahCount});
        return names;
    });
}

} // namespace

// A null content falls back to the shared one. Nothing is loaded here: the loads wait for the
// first setInputs.
AyahTrayState::AyahTrayState(AyahTrayHost& host, TrayStudyContent* content, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_content(content ? content : &TrayStudyContent::shared())
    , m_surahSource(registeredSurahNames)
{
}

AyahTrayState::~AyahTrayState()
{
    dispose();
}

void AyahTrayState::setInputs(const AyahTrayInputs& inputs)
{
    if (!m_mounted)
        return;
    // The old inputs are copied before they are overwritten, since update compares the two to tell
    // a new ayah from a mere resize.
    const AyahTrayInputs old = m_inputs;
    m_inputs = inputs;
    if (!m_started) {
        m_started = true;
        start();
    } else {
        update(old);
    }
}

int AyahTrayState::startCard() const
{
    // Valid cards run from 0 to m_cardToolCount, so a kept card 5 with three card tools becomes 3,
    // and no kept card gives 0. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow.
    return std::clamp(AyahTrayCards::keepCard().value_or(0), 0, std::max(0, m_cardToolCount));
}

double AyahTrayState::resolveViewportFraction(const AyahTrayInputs& inputs)
{
    const QSizeF size = inputs.areaSize;
    if (!inputs.panelWidth && isWideBookSpreadLayout(size, inputs.inSpread))
        return 1.0;
    // The shorter side decides, so turning the device does not change the answer: 900 by 420 is no
    // tablet, 800 by 600 is one. An area not yet laid out may have a zero or negative width, so at
    // least 1 is handed on.
    const bool tablet = std::min(size.width(), size.height()) >= 600;
    return ayahTrayCarouselViewportFraction(ayahTrayIsPhoneLandscape(size, inputs.inSpread), tablet,
                                            std::max(1.0, size.width()));
}

void AyahTrayState::start()
{
    // Both connections are kept so that dispose can cut them. Start runs again after a remount and
    // would otherwise connect a second time, loading a changed section twice.
    m_scaleConnection = connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this,
                                &AyahTrayState::onStudyTextScale);
    // A section whose source changes under the open tray is loaded again (the tafsir goes
    // through its books and passage, the other sections through their own load).
    m_contentConnection = connect(m_content, &TrayStudyContent::sectionChanged, this, [this](TraySection section) {
        if (!m_mounted)
            return;
        if (section == TraySection::Tafsir)
            loadTafsirBooks();
        else
            loadSection(section);
    });
    // With no card to keep, the extra tool goes too. With one it stays, as the kept card may be
    // that tool's own.
    if (!AyahTrayCards::keepCard())
        AyahTrayCards::setExtraTool(std::nullopt);

    m_viewportFraction = resolveViewportFraction(m_inputs);
    m_cardIndex = startCard();
    m_carouselStartPage = m_cardIndex;
    AyahTrayCards::setShownCard(m_cardIndex);
    // These handlers hold a bare this, so dispose, which the destructor also runs, has to withdraw
    // them through clearHandles.
    AyahTrayCards::publishHandles(this, [this] { return stepBack(); }, [this] { return closeMenuIfOpen(); });
    emit cardIndexChanged();
    emit springInRequested();
    // The loads come last: an answer that is ready settles inside this call, and by then the card,
    // the start page and the handles are in place.
    runLoaders(true);
}

void AyahTrayState::update(const AyahTrayInputs& old)
{
    const bool ayahChanged = old.surah != m_inputs.surah || old.ayah != m_inputs.ayah;
    if (ayahChanged || old.areaSize != m_inputs.areaSize)
        closeMenu();

    const double fraction = resolveViewportFraction(m_inputs);
    // A new fraction means a new page width, so the carousel gets a new generation and a page to
    // stand on: the start card for a new ayah, otherwise the card already shown. Differences up to
    // 0.001 are ignored.
    if (std::abs(fraction - m_viewportFraction) > 0.001) {
        m_viewportFraction = fraction;
        m_carouselStartPage = ayahChanged ? startCard() : m_cardIndex;
        ++m_carouselGeneration;
        emit carouselGenerationChanged();
    }
    // Only a new surah or ayah loads again; for the same ayah the data stays and the views just
    // read the tray anew.
    if (!ayahChanged) {
        rebuild();
        return;
    }

    // Raised before the loads take their tickets. Walking from ayah 5 to 6 and back to 5 gives
    // three generations, so a late answer from the first visit is refused although surah and ayah
    // match again.
    ++m_generation;
    emit ayahGenerationChanged();
    // An open topic belongs to the ayah it was opened from: its list leaves that ayah out.
    m_openTopic.close();
    // Moving from dock to dock brings no spring-in; a floating place or no planned room on either
    // side does.
    const bool dockToDock = old.room && old.room->isDock() && m_inputs.room && m_inputs.room->isDock();
    if (!dockToDock)
        emit springInRequested();

    runLoaders(false);

    const int card = startCard();
    // Only the animation needs a carousel; the index below moves without one too.
    if (m_carouselAttached)
        emit jumpToCardRequested(card);
    setCardIndex(card);
    emit tafsirScrollResetRequested();
    rebuild();
}

void AyahTrayState::dispose()
{
    if (!m_mounted)
        return;
    // Loads are not cancelled. Their answers find this flag down and leave the sections alone, so
    // the flag falls before anything else is taken apart.
    m_mounted = false;
    AyahTrayCards::clearHandles(this);
    disconnect(m_scaleConnection);
    disconnect(m_contentConnection);
    m_shownMenu.reset();
}

void AyahTrayState::remount()
{
    if (m_mounted)
        return;
    // Returns the tray to the point before its first setInputs. With m_bookChosen down, the next
    // book list follows the remembered book instead of the last opening's choice.
    m_mounted = true;
    m_started = false;
    m_bookChosen = false;
    m_inputs = AyahTrayInputs();
    // Loads still on their way answered the last opening.
    ++m_generation;
    m_openTopic.close();
    emit ayahGenerationChanged();
    // The dispose dropped the menu without a word.
    emit shownMenuChanged();
}

void AyahTrayState::setCardIndex(int index)
{
    // Told even when the index stays the same, so the shared record names this tray's card
    // whatever it held before.
    AyahTrayCards::setShownCard(index);
    if (index == m_cardIndex)
        return;
    m_cardIndex = index;
    emit cardIndexChanged();
}

void AyahTrayState::rebuild()
{
    ++m_trayRevision;
    emit trayRevisionChanged();
}

QString AyahTrayState::surahName(int surah) const
{
    // Until the names have loaded, or when a surah has none, its number stands in, so labels are
    // not left blank.
    const QString name = m_surahNames.value(surah);
    return name.isEmpty() ? formatNumerals(QString::number(surah)) : name;
}

int AyahTrayState::surahAyahCount(int surah) const
{
    // Answers 0 for a surah whose count has not been loaded.
    return m_surahAyahCounts.value(surah);
}

void AyahTrayState::ensureSurahNames()
{
    if (!m_surahNames.isEmpty() || m_surahNamesLoading || !m_surahSource)
        return;
    std::optional<QFuture<QList<TraySurahName>>> names = m_surahSource();
    if (!names)
        return;
    // Raised before whenSettled, because a ready future runs the handler inside that call and
    // lowers the flag there. Raised afterwards, it would stay up and later callers would wait for
    // good.
    m_surahNamesLoading = true;
    whenSettled(*names, this, [](AyahTrayState& tray, std::optional<QList<TraySurahName>> loaded) {
        tray.m_surahNamesLoading = false;
        // A failure keeps the numbers; the next caller asks again.
        if (loaded && !loaded->isEmpty()) {
            for (const TraySurahName& s : *loaded) {
                if (!s.name.isEmpty())
                    tray.m_surahNames.insert(s.surah, s.name);
                tray.m_surahAyahCounts.insert(s.surah, s.ayahCount);
            }
            if (tray.m_mounted)
                tray.rebuild();
        }
        // The list is emptied before the waiters run, so one that registers again does not change
        // the list being walked. They run after a failure and on an unmounted tray too, so each
        // must check for itself whether its work still applies.
        const QList<std::function<void()>> waiters = std::exchange(tray.m_surahNameWaiters, {});
        for (const std::function<void()>& then : waiters)
            then();
    });
}

void AyahTrayState::whenSurahNamesSettled(std::function<void()> then)
{
    ensureSurahNames();
    // Not loading after the request means the names are here, have just settled or cannot be asked
    // for. In each case waiting would gain nothing, so the callback runs before this method
    // returns.
    if (!m_surahNamesLoading) {
        then();
        return;
    }
    m_surahNameWaiters.append(std::move(then));
}

// The data is written before the revision moves and the signals go out, so a listener that reads
// back at once sees the new state. An unmounted tray still takes the write but tells nobody.
void AyahTrayState::changed(TraySection section, const std::function<void()>& update)
{
    if (update)
        update();
    if (!m_mounted)
        return;
    ++m_revisions[size_t(section)];
    ++m_firstCardRevision;
    // Only the signals wait; the revision has already moved. A section cleared and then filled
    // within one run moves its revision by 2 and is told once.
    if (m_loadersRunning) {
        m_heldNotices[size_t(section)] = true;
        return;
    }
    emitRevision(section);
    emit firstCardRevisionChanged();
    emit sectionChanged(section);
}

// Each section has its own signal, so a loaded one wakes only the bindings that read it. Leaving
// out a default lets the compiler warn when a new section is missing here.
void AyahTrayState::emitRevision(TraySection section)
{
    switch (section) {
    case TraySection::Tafsir:
        emit tafsirRevisionChanged();
        break;
    case TraySection::Translation:
        emit translationRevisionChanged();
        break;
    case TraySection::Asbab:
        emit asbabRevisionChanged();
        break;
    case TraySection::Mutashabihat:
        emit mutashabihatRevisionChanged();
        break;
    case TraySection::Irab:
        emit irabRevisionChanged();
        break;
    case TraySection::Meanings:
        emit meaningsRevisionChanged();
        break;
    case TraySection::Sarf:
        emit sarfRevisionChanged();
        break;
    case TraySection::Balagha:
        emit balaghaRevisionChanged();
        break;
    case TraySection::Topics:
        emit topicsRevisionChanged();
        break;
    case TraySection::Mawsuah:
        emit mawsuahRevisionChanged();
        break;
    case TraySection::Waqafat:
        emit waqafatRevisionChanged();
        break;
    case TraySection::Qiraat:
        emit qiraatRevisionChanged();
        break;
    case TraySection::Mukhtasar:
        emit mukhtasarRevisionChanged();
        break;
    case TraySection::Extras:
        emit extrasRevisionChanged();
        break;
    case TraySection::Sayings:
        emit sayingsRevisionChanged();
        break;
    case TraySection::Nuzha:
        emit nuzhaRevisionChanged();
        break;
    case TraySection::Rasm:
        emit rasmRevisionChanged();
        break;
    }
}

bool AyahTrayState::stillFor(const LoadTicket& t) const
{
    return m_mounted && t.generation == m_generation && t.surah == m_inputs.surah && t.ayah == m_inputs.ayah;
}

TrayStudyRequest AyahTrayState::request() const
{
    return {m_inputs.surah, m_inputs.ayah, m_inputs.tafsirAyahNumbers};
}

void AyahTrayState::runLoaders(bool withTafsirBooks)
{
    // Loads whose answers are ready settle inside their load: their notices are held to the
    // end, so the cards and the first card's tools are worked out once, not once per load.
    const bool outer = !m_loadersRunning;
    m_loadersRunning = true;
    startLoads(withTafsirBooks);
    // A nested run leaves the flag and the held notices to the outermost one, which tells them all
    // together.
    if (!outer)
        return;
    m_loadersRunning = false;
    std::array<bool, kTraySectionCount> held{};
    // The held notices are swapped out before any signal is sent, so a listener that starts
    // another run records into an empty set.
    std::swap(held, m_heldNotices);
    if (!m_mounted || std::find(held.cbegin(), held.cend(), true) == held.cend())
        return;
    // Two passes: all held revisions and the first card's are told before the first
    // sectionChanged, so its listeners do not find some sections told and others not.
    for (size_t s = 0; s < held.size(); ++s)
        if (held[s])
            emitRevision(TraySection(s));
    emit firstCardRevisionChanged();
    for (size_t s = 0; s < held.size(); ++s)
        if (held[s])
            emit sectionChanged(TraySection(s));
}

void AyahTrayState::startLoads(bool withTafsirBooks)
{
    // The book list does not depend on the ayah, so a new ayah asks only for the chosen book's
    // passage. With no book chosen yet nothing is asked here; a list still on its way will ask for
    // the ayah current when it lands.
    if (withTafsirBooks)
        loadTafsirBooks();
    else if (m_chosenBook)
        loadTafsirText(*m_chosenBook);
    loadSection(TraySection::Translation);
    loadSection(TraySection::Asbab);
    loadNote();
    for (TraySection s : {TraySection::Mutashabihat, TraySection::Irab, TraySection::Meanings, TraySection::Sarf,
                          TraySection::Balagha, TraySection::Topics, TraySection::Mawsuah, TraySection::Waqafat,
                          TraySection::Qiraat, TraySection::Mukhtasar, TraySection::Extras, TraySection::Sayings,
                          TraySection::Nuzha, TraySection::Rasm})
        loadSection(s);
}

void AyahTrayState::loadSection(TraySection section)
{
    const LoadTicket t = ticket();
    SectionData& data = m_sections[size_t(section)];
    // Clearing comes before the load is asked. A ready answer is stored inside whenSettled, and
    // clearing after that would wipe it; without clearing, the previous ayah's content would show
    // until the answer came.
    changed(section, [&data] {
        data.value = QVariant();
        data.loading = true;
    });
    // The extras' place links are labelled with surah names: the names are asked for with
    // the load, and the extras kept only once the names have settled.
    if (section == TraySection::Extras)
        ensureSurahNames();
    whenSettled(m_content->load(section, request()), this,
                [section, t](AyahTrayState& tray, std::optional<QVariant> result) {
                    if (section != TraySection::Extras) {
                        tray.storeSection(section, t, result);
                        return;
                    }
                    // Outdated extras stop here instead of joining the waiters. storeSection
                    // checks the ticket again, because the ayah can change while the names load.
                    if (!tray.stillFor(t))
                        return;
                    QPointer<AyahTrayState> self(&tray);
                    tray.whenSurahNamesSettled([self, section, t, result] {
                        if (self)
                            self->storeSection(section, t, result);
                    });
                });
}

void AyahTrayState::storeSection(TraySection section, const LoadTicket& t, const std::optional<QVariant>& result)
{
    // A result for another ayah (or an earlier visit of this one) never reaches the cards.
    if (!stillFor(t))
        return;
    SectionData& d = m_sections[size_t(section)];
    // A failed load leaves the value as loadSection cleared it and still ends the loading, so the
    // card shows nothing found rather than waiting on.
    changed(section, [&] {
        if (result)
            d.value = *result;
        d.loading = false;
    });
}

void AyahTrayState::loadTafsirBooks()
{
    changed(TraySection::Tafsir, [this] { m_sections[size_t(TraySection::Tafsir)].loading = true; });
    // Both answers are asked for at once and awaited one after the other, so it does not matter
    // which arrives first.
    QFuture<std::optional<QString>> remembered = m_content->rememberedTafsirBook();
    whenSettled(m_content->tafsirBooks(), this,
                [remembered](AyahTrayState& tray, std::optional<QList<TrayTafsirBook>> books) {
                    // The books are the library's, not the ayah's: only a gone tray drops them.
                    if (!tray.m_mounted)
                        return;
                    if (!books) {
                        // An index that cannot be read leaves no book to show, not a spinner.
                        ++tray.m_tafsirLoadSeq;
                        tray.m_tafsirBooks.clear();
                        tray.m_chosenBook.reset();
                        SectionData& d = tray.m_sections[size_t(TraySection::Tafsir)];
                        tray.changed(TraySection::Tafsir, [&d] {
                            d.value = QVariant();
                            d.loading = false;
                        });
                        return;
                    }
                    whenSettled(remembered, &tray,
                                [books = *books](AyahTrayState& t, std::optional<std::optional<QString>> memory) {
                                    if (!t.m_mounted)
                                        return;
                                    t.storeTafsirBooks(books, memory ? *memory : std::nullopt);
                                });
                });
}

void AyahTrayState::storeTafsirBooks(const QList<TrayTafsirBook>& books, const std::optional<QString>& remembered)
{
    m_tafsirBooks = books;
    // A book the reader chose on this tray, if the library has it, stays; its passage is asked
    // for this ayah (a choice made before the start asked it for no ayah yet).
    const auto chosen = std::find_if(books.cbegin(), books.cend(),
                                     [&](const TrayTafsirBook& b) { return m_chosenBook && b.id == *m_chosenBook; });
    // Keeps the reader's choice when the source changes under the open tray and the list is read
    // again.
    if (m_bookChosen && chosen != books.cend()) {
        loadTafsirText(chosen->id);
        return;
    }
    // Next in line are the remembered book, the first of the list, then none. With books a, b and
    // c, remembering b opens b, while remembering a book the list lacks opens a.
    const auto it = std::find_if(books.cbegin(), books.cend(),
                                 [&](const TrayTafsirBook& b) { return remembered && b.id == *remembered; });
    if (it != books.cend())
        m_chosenBook = it->id;
    else if (!books.isEmpty())
        m_chosenBook = books.first().id;
    else
        m_chosenBook.reset();
    if (m_chosenBook) {
        loadTafsirText(*m_chosenBook);
        return;
    }
    // The raised number refuses a passage asked for earlier and still on its way, which would
    // otherwise fill the section just emptied.
    ++m_tafsirLoadSeq;
    SectionData& d = m_sections[size_t(TraySection::Tafsir)];
    changed(TraySection::Tafsir, [&d] {
        d.value = QVariant();
        d.loading = false;
    });
}

void AyahTrayState::loadTafsirText(const QString& book)
{
    const LoadTicket t = ticket();
    // The ticket cannot tell apart two requests for one ayah, so each takes a number and only the
    // latest is kept. Choosing book A as request 4, B as 5 and A again as 6 refuses answer 4,
    // although its book matches.
    const int seq = ++m_tafsirLoadSeq;
    m_chosenBook = book;
    SectionData& data = m_sections[size_t(TraySection::Tafsir)];
    changed(TraySection::Tafsir, [&data] {
        data.value = QVariant();
        data.loading = true;
    });
    whenSettled(m_content->tafsirPassage(book, request()), this,
                [t, book, seq](AyahTrayState& tray, std::optional<TrayTafsirPassage> passage) {
                    if (!tray.stillFor(t) || tray.m_chosenBook != book || tray.m_tafsirLoadSeq != seq)
                        return;
                    SectionData& d = tray.m_sections[size_t(TraySection::Tafsir)];
                    tray.changed(TraySection::Tafsir, [&] {
                        // A failed passage is stored as a null value, and a passage without a
                        // range carries a null range, so the card has to handle both.
                        d.value = passage ? QVariant(QVariantMap{
                                                {u"book"_s, book},
                                                {u"text"_s, passage->text},
                                                {u"range"_s, passage->range ? QVariant(*passage->range) : QVariant()},
                                                {u"focusStart"_s, passage->focusStart},
                                                {u"focusEnd"_s, passage->focusEnd}})
                                          : QVariant();
                        d.loading = false;
                    });
                    // The scroll returns to the top only once a new passage is in place; a failure
                    // leaves it where it was.
                    if (passage)
                        emit tray.tafsirScrollResetRequested();
                });
}

QVariantList AyahTrayState::tafsirBookList() const
{
    QVariantList books;
    for (const TrayTafsirBook& b : m_tafsirBooks)
        books << QVariantMap{{u"id"_s, b.id}, {u"title"_s, b.title}, {u"author"_s, b.author}};
    return books;
}

void AyahTrayState::chooseTafsir(const QString& book)
{
    if (!m_mounted)
        return;
    // The flag outlasts a change of ayah and falls at remount. While it is up, a fresh book list
    // keeps this book if it still has it.
    m_bookChosen = true;
    m_content->rememberTafsirBook(book);
    // Before the start there is no ayah to ask for: the start's book list keeps this book.
    if (!m_started) {
        m_chosenBook = book;
        return;
    }
    loadTafsirText(book);
}

void AyahTrayState::loadNote()
{
    const LoadTicket t = ticket();
    whenSettled(QuranNotesRepository::shared().getMark(m_inputs.surah, m_inputs.ayah), this,
                [t](AyahTrayState& tray, std::optional<std::optional<AyahMark>> read) {
                    if (!tray.stillFor(t))
                        return;
                    // The outer optional is empty when reading failed, the inner one when the ayah
                    // has no mark. Either way the note and the colour are cleared.
                    const std::optional<AyahMark> mark = read ? *read : std::nullopt;
                    tray.m_noteText = mark ? mark->note : QString();
                    tray.m_markColour = mark ? std::optional<int>(mark->colour) : std::nullopt;
                    tray.rebuild();
                });
}

void AyahTrayState::quickMark(int colour, QFuture<void> stored)
{
    if (!m_mounted)
        return;
    // The colour shows before it is stored; success needs no further step, and a failure reads the
    // stored mark back.
    m_markColour = colour;
    rebuild();
    const LoadTicket t = ticket();
    QPointer<AyahTrayState> self(this);
    stored.then(QCoreApplication::instance(), [self, t](QFuture<void> f) {
        try {
            // The future has already finished, so this does not block; it is called to rethrow a
            // failure of the storing.
            f.waitForFinished();
        } catch (...) {
            // If the reader has moved on, the new ayah has loaded its own mark and the failure no
            // longer concerns what is shown.
            if (self && self->m_mounted && self->stillFor(t)) {
                self->loadNote();
                emit self->quickMarkFailed();
            }
        }
    });
}

void AyahTrayState::openMenu(TrayRailMenu menu)
{
    if (!m_mounted || m_shownMenu == menu)
        return;
    // One menu is held at a time, so opening another replaces it with a single notice and no
    // closed state in between.
    m_shownMenu = menu;
    emit shownMenuChanged();
}

void AyahTrayState::closeMenu()
{
    if (!m_shownMenu)
        return;
    m_shownMenu.reset();
    emit shownMenuChanged();
}

bool AyahTrayState::closeMenuIfOpen()
{
    if (!m_mounted || !m_shownMenu)
        return false;
    closeMenu();
    return true;
}

// Answers whether the step back was used up here. From card 3 with a menu open, the first step
// closes the menu, the second returns to card 0, and the third answers false and is left to the
// caller.
bool AyahTrayState::stepBack()
{
    if (!m_mounted)
        return false;
    if (closeMenuIfOpen())
        return true;
    // Without a carousel there is no page to move back from, so the step is not taken here.
    if (m_cardIndex != 0 && m_carouselAttached) {
        emit jumpToCardRequested(0);
        setCardIndex(0);
        return true;
    }
    return false;
}

QVariant AyahTrayState::openTopicId() const
{
    const std::optional<qint64> id = m_openTopic.openId();
    return id ? QVariant(*id) : QVariant();
}

QVariantList AyahTrayState::topicAyahs() const
{
    QVariantList ayahs;
    if (!m_openTopic.openId())
        return ayahs;
    for (const QPair<int, int>& place : m_openTopic.ayahs())
        ayahs << QVariantMap{{u"surah"_s, place.first}, {u"ayah"_s, place.second}};
    return ayahs;
}

void AyahTrayState::toggleTopic(qint64 topicId)
{
    if (!m_mounted)
        return;
    // This ticket is the open topic's own, not a LoadTicket: store gets it back with the answer
    // and decides whether that answer still counts. Without one there is nothing to load, and the
    // rebuild has already shown the change.
    const std::optional<int> ticket = m_openTopic.toggle(topicId);
    rebuild();
    if (!ticket)
        return;
    // A failed load is handed on as an empty list, so it goes through the same store as an answer
    // without ayahs.
    whenSettled(m_content->topicAyahs(topicId), this,
                [ticket = *ticket](AyahTrayState& tray, std::optional<QList<QPair<int, int>>> ayahs) {
                    // The chips of the ayahs are labelled with the surahs' names.
                    tray.whenSurahNamesSettled([&tray, ticket, ayahs = ayahs.value_or(QList<QPair<int, int>>())] {
                        if (tray.m_mounted
                            && tray.m_openTopic.store(ticket, ayahs, tray.m_inputs.surah, tray.m_inputs.ayah))
                            tray.rebuild();
                    });
                });
}

void AyahTrayState::openAyah(int surah, int ayah)
{
    QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
    // Checked before closing, so without a controller the tray stays open instead of closing with
    // nowhere to go.
    if (!controller)
        return;
    // After this call only locals are used, so the jump does not depend on the tray outliving its
    // own closing.
    m_host.close();
    controller->navigateToAyah(surah, ayah);
}

TrayBodyLine AyahTrayState::bodyLine()
{
    // The first value is fixed while the second follows both the study scale and the TextScaler.
    // With neither changing the size it is 16.5 * 1.85 = 30.525; a study scale of 1.2 makes it
    // 19.8 * 1.85 = 36.63.
    return {16, TextScaler::current().scale(16.5 * StudyTextScale::instance()->current()) * 1.85};
}

double AyahTrayState::trayText(double size)
{
    // Applies the study scale alone, unlike bodyLine, which also passes its size through the
    // TextScaler.
    return size * StudyTextScale::instance()->current();
}

QString AyahTrayState::sanitizeBody(const QString& text)
{
    QString out = text;
    // These are line breaks spelled out as backslash and letter, not real control characters. The
    // longer form goes first: replacing the short one first would leave a spelled-out \r before
    // each break.
    out.replace(u"\\r\\n"_s, u"\n"_s);
    out.replace(u"\\n"_s, u"\n"_s);
    return out.trimmed();
}

void AyahTrayState::changeTrayFontLevel(int step)
{
    StudyTextScale* scale = StudyTextScale::instance();
    const double next = StudyTextScale::stepped(step, scale->current());
    // A step that leaves the size as it is ends here, without a haptic or a write.
    if (next == scale->current())
        return;
    Haptics::selectionClick();
    // The rebuild is not called here: it follows from currentChanged, which start connects to
    // onStudyTextScale.
    scale->set(next);
}

void AyahTrayState::onStudyTextScale()
{
    if (m_mounted)
        rebuild();
}

} // namespace sq
