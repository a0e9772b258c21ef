/*
 * Answers the tray's study sections through a table of loaders keyed by section and filled in the
 * constructor. A load looks up the section, begins following the sources that can change, then
 * runs the loader, which finds its repository in the registry at that moment and shapes the
 * records into a QVariant for the card. Tafsir books, passages and topic ayahs have methods of
 * their own, which answer empty when their service is absent. Later changes to the translation,
 * the library packs or the sayings pack come out as sectionChanged, on which the tray can load
 * again.
 */
#include "features/quran/study/study_tray_content.h"

#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "data/library/library_repository.h"
#include "data/library_packs/library_packs.h"
#include "data/quran/quran_repository.h"
#include "data/study/asset_ayah_repositories.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/qiraat_repository.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/study_content_repository.h"
#include "data/tafsir/tafsir_book_memory.h"
#include "data/rasm/rasm_repository.h"
#include "features/mawsuah/data/mawsuah_repository.h"
#include "features/quran/study/study_mawsuah_card.h"
#include "features/quran/study/study_rasm_card.h"
#include "features/quran/study/study_similar_ayahs.h"
#include "features/quran/study/study_tafsir_content.h"

namespace sq {

namespace {

// No text becomes an invalid QVariant, while a present but empty text stays a valid string, so the
// two can be told apart.
QVariant textOrNone(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

// Fixes the result type at QVariant, so a `then` that ends in it yields the QFuture<QVariant> a
// loader has to return.
template <class T>
QVariant mapsOf(const QList<T>& records)
{
    return studyMaps(records);
}

// The memorisation groups of the ayah's covering places, each once, in their order.
QVariantList tanzilGroupMaps(const QList<std::pair<TanzilGroup, TanzilPlace>>& covering)
{
    QVariantList groups;
    QList<int> seen;
    for (const auto& [group, place] : covering) {
        // Several covering places can belong to one group: groups 7, 3, 7 come out as 7, 3.
        if (seen.contains(group.id))
            continue;
        seen << group.id;
        QVariantMap map = group.toMap();
        // The title is added to the map separately because its numbers are written through
        // formatNumerals, which the group receives as a function.
        map.insert(QStringLiteral("title"), group.title([](int n) { return formatNumerals(QString::number(n)); }));
        groups << map;
    }
    return groups;
}

} // namespace

// No repository is looked up here, so one may be registered after this object is made. The loaders
// capture `this` and are kept in its own table.
StudyTrayContent::StudyTrayContent(ServiceRegistry& registry, QObject* parent)
    : TrayStudyContent(parent)
    , m_registry(registry)
{
    m_loaders.insert(TraySection::Translation, [this](const TrayStudyRequest& request) {
        // The host's Hafs numbers for the ayah when it gave them, else the repository's map.
        QuranTranslationRepository& translations = m_registry.find<QuranTranslationRepository>();
        QFuture<std::optional<QString>> text = request.tafsirAyahNumbers.isEmpty()
            ? translations.getTranslation(request.surah, request.ayah)
            : translations.getTranslationForHafsAyahs(request.surah, request.tafsirAyahNumbers);
        return text.then([](const std::optional<QString>& t) { return textOrNone(t); });
    });
    m_loaders.insert(TraySection::Asbab, [this](const TrayStudyRequest& request) {
        // Held as a pointer for the continuation, which asks for the source only after a text has
        // come; the repository must outlive the read.
        AsbabAlNuzoolRepository* asbab = &m_registry.find<AsbabAlNuzoolRepository>();
        return asbab->getAsbab(request.surah, request.ayah).then([asbab](const std::optional<QString>& text) {
            if (!text)
                return QVariant();
            const std::optional<QString> source = asbab->source();
            return QVariant(QVariantMap{{QStringLiteral("text"), *text},
                                        {QStringLiteral("source"), source ? QVariant(*source) : QVariant()}});
        });
    });
    m_loaders.insert(TraySection::Mutashabihat, [this](const TrayStudyRequest& request) {
        // Looked up before any read starts, so a missing repository throws out of the loader
        // itself, where load() catches it.
        StudyContentRepository* content = &m_registry.find<StudyContentRepository>();
        // Without the Quran text the groups still show; the similar ayahs need their verses.
        const QuranRepository* quran = m_registry.tryFind<QuranRepository>();
        // Three reads in a chain: the similar ayahs, the index of groups, then the verses of the
        // similar ayahs. Each unwrap flattens a future inside a future, and a failure at any stage
        // becomes the failure of the whole.
        return m_registry.find<MutashabihatRepository>()
            .getSimilarAyahs(request.surah, request.ayah)
            .then([content, quran, request](const QList<SimilarAyah>& similar) {
                return content->tanzilat()
                    .then([similar, quran, request](const TanzilIndex& index) {
                        const QVariantList groups = tanzilGroupMaps(index.ofAyah(request.surah, request.ayah));
                        // Both branches give a future, so the step that joins entries and groups
                        // is the same with or without the Quran text.
                        QFuture<QVariantList> entries = quran ? similarAyahEntries(similarAyahReads(*quran), similar)
                                                              : QtFuture::makeReadyFuture(QVariantList());
                        return entries.then([groups](const QVariantList& read) {
                            return QVariant(QVariantMap{{QStringLiteral("entries"), read},
                                                        {QStringLiteral("tanzilGroups"), groups}});
                        });
                    })
                    .unwrap();
            })
            .unwrap();
    });
    // An ayah without entries gives an empty list here and in the other list sections, not the
    // invalid value that the text sections give.
    m_loaders.insert(TraySection::Nuzha, [this](const TrayStudyRequest& request) {
        return m_registry.find<NuzhaRepository>()
            .forAyah(request.surah, request.ayah)
            .then([](const QList<NuzhaEntry>& entries) { return mapsOf(entries); });
    });
    m_loaders.insert(TraySection::Qiraat, [this](const TrayStudyRequest& request) {
        return m_registry.find<QiraatRepository>()
            .getReadings(request.surah, request.ayah)
            .then([](const QList<QiraaEntry>& entries) { return mapsOf(entries); });
    });
    m_loaders.insert(TraySection::Irab, [this](const TrayStudyRequest& request) {
        return m_registry.find<IrabClassicRepository>()
            .getIrab(request.surah, request.ayah)
            .then([](const std::optional<QString>& text) { return textOrNone(text); });
    });
    m_loaders.insert(TraySection::Sarf, [this](const TrayStudyRequest& request) {
        return m_registry.find<IrabRepository>()
            .getEntries(request.surah, request.ayah)
            .then([](const QList<SarfEntry>& entries) { return mapsOf(entries); });
    });
    m_loaders.insert(TraySection::Meanings, [this](const TrayStudyRequest& request) {
        WordMeaningsRepository* meanings = &m_registry.find<WordMeaningsRepository>();
        // Availability is asked first and carried along, but the words are read either way;
        // `missing` then reports it beside whatever entries came.
        return meanings->isAvailable()
            .then([meanings, request](bool available) {
                return meanings->getWords(request.surah, request.ayah).then([available](const QList<WordMeaning>& entries) {
                    return QVariant(QVariantMap{{QStringLiteral("entries"), studyMaps(entries)},
                                                {QStringLiteral("missing"), !available}});
                });
            })
            .unwrap()
            // A read that throws leaves the card saying the data is not there, not that the
            // ayah has none.
            .onFailed([] {
                // Placed after the unwrap, this covers a failure of the availability check as well
                // as of the words; on the inner read alone it would miss the first.
                return QVariant(QVariantMap{{QStringLiteral("entries"), QVariantList()}, {QStringLiteral("missing"), true}});
            });
    });
    m_loaders.insert(TraySection::Balagha, [this](const TrayStudyRequest& request) {
        return m_registry.find<BalaghaRepository>()
            .getNotes(request.surah, request.ayah)
            .then([](const QList<BalaghaNote>& notes) { return mapsOf(notes); });
    });
    m_loaders.insert(TraySection::Topics, [this](const TrayStudyRequest& request) {
        return m_registry.find<AyahTopicsRepository>()
            .getTopics(request.surah, request.ayah)
            .then([](const QList<AyahTopic>& topics) { return mapsOf(topics); });
    });
    m_loaders.insert(TraySection::Mawsuah, [](const TrayStudyRequest& request) {
        // The encyclopedia's repository lives on the interface thread: its index is asked for
        // there once the hits are in.
        MawsuahRepository* encyclopedia = &MawsuahRepository::instance();
        // The encyclopedia is a singleton outside the registry, so this loader captures no `this`
        // and has no registry lookup that could fail.
        return onUiThread(encyclopedia->topicsForQaloonAyah(request.surah, request.ayah))
            .then([encyclopedia](const QList<MawsuahAyahHit>& hits) {
                return encyclopedia->index().then([hits](const std::shared_ptr<const MawsuahIndex>& index) {
                    // The raw pointer is borrowed from the shared one and must not be kept beyond
                    // this call.
                    return QVariant(mawsuahSectionValue(hits, index.get()));
                });
            })
            .unwrap();
    });
    m_loaders.insert(TraySection::Extras, [this](const TrayStudyRequest& request) {
        // The calls are gathered at the section's first load and kept. An empty list is not taken
        // as final: the next load gathers again.
        if (m_extrasCalls.isEmpty())
            m_extrasCalls = registeredStudyExtras(m_registry);
        return loadStudyExtras(m_extrasCalls, request);
    });
    m_loaders.insert(TraySection::Mukhtasar, [this](const TrayStudyRequest& request) {
        // Only the extras come this way; the short tafsir's own passage is read through
        // tafsirPassage() like that of any other book.
        return loadMukhtasarExtras(m_registry.find<StudyContentRepository>(), request.surah, request.ayah);
    });
    m_loaders.insert(TraySection::Sayings, [this](const TrayStudyRequest& request) {
        SayingsPack& pack = m_registry.find<SayingsPack>();
        // Followed before the read begins, so a change of the pack during the read is still heard.
        followSayings(pack);
        // The read may end after this object is gone; the pointer is then null, and only the flag
        // is skipped while the value still goes through.
        QPointer<StudyTrayContent> self(this);
        return loadTraySayings(pack, m_registry.find<SayingsRepository>(), request.surah, request.ayah)
            .then([self](const QVariant& value) {
                // Keeps what this load saw, for followSayings to compare later states with.
                if (self)
                    self->m_sayingsInstalled = value.toMap().value(QStringLiteral("installed")).toBool();
                return value;
            });
    });
    m_loaders.insert(TraySection::Rasm, [this](const TrayStudyRequest& request) {
        return loadTrayRasm(m_registry.find<RasmRepository>(), request.surah, request.ayah);
    });
    m_loaders.insert(TraySection::Waqafat, [this](const TrayStudyRequest& request) {
        return m_registry.find<WaqafatRepository>()
            .getNotes(request.surah, request.ayah)
            .then([](const QList<WaqfaNote>& notes) { return mapsOf(notes); });
    });
}

// False for the tafsir section, which has no loader: tafsirBooks() and tafsirPassage() serve it.
bool StudyTrayContent::hasLoader(TraySection section) const
{
    return m_loaders.contains(section);
}

// Runs at every load of a known section and every request for the books. The flags keep each
// connection to one, since a second would signal each change twice; a service absent now is tried
// again at the next call.
void StudyTrayContent::followSources()
{
    // The repositories are created by their first user; the port follows them from then on.
    // A host without the translation has none to follow.
    if (!m_followingTranslations) {
        if (auto* translations = m_registry.tryFind<QuranTranslationRepository>()) {
            m_followingTranslations = true;
            connect(translations, &QuranTranslationRepository::selectionChanged, this,
                    [this] { emit sectionChanged(TraySection::Translation); });
        }
    }
    // A tafsir pack installed or removed changes the books.
    if (!m_followingPacks && m_registry.tryFind<LibraryRepository>()) {
        m_followingPacks = true;
        connect(&LibraryPacks::instance(), &LibraryPacks::revisionChanged, this,
                [this] { emit sectionChanged(TraySection::Tafsir); });
    }
}

void StudyTrayContent::followSayings(SayingsPack& pack)
{
    // Each sayings load comes through here, so a pack already followed must not be connected
    // again.
    if (m_sayingsPack == &pack)
        return;
    m_sayingsPack = &pack;
    // Progress alone reloads nothing; the flag is compared with the last completed load's.
    connect(&pack, &SayingsPack::stateChanged, this, [this, p = &pack] {
        // The connection to an earlier pack is not cut when another takes its place; its signals
        // are dropped here instead.
        if (m_sayingsPack != p)
            return;
        const SayingsPackState state = p->state();
        // If the last load saw no pack, states with progress are passed over, and a finished one
        // with installed true signals a reload. That load records true, and further states with
        // the same flag stay quiet.
        if (!state.progress && state.installed != m_sayingsInstalled)
            emit sectionChanged(TraySection::Sayings);
    });
}

QFuture<QVariant> StudyTrayContent::load(TraySection section, const TrayStudyRequest& request)
{
    const auto it = m_loaders.constFind(section);
    // A section without a loader gets a ready none, and nothing is followed on its account.
    if (it == m_loaders.cend())
        return QtFuture::makeReadyFuture(QVariant());
    // Comes before the loader so that a change made while the first read runs is not missed.
    followSources();
    // A repository that is not registered (a host without it) answers none.
    try {
        // The catch covers only what is thrown while the loader starts, which is when the loaders
        // call find. A read that fails later reaches the caller through the future.
        return (*it)(request);
    } catch (const ServiceRegistryError&) {
        return QtFuture::makeReadyFuture(QVariant());
    }
}

QFuture<QList<TrayTafsirBook>> StudyTrayContent::tafsirBooks()
{
    followSources();
    LibraryRepository* library = m_registry.tryFind<LibraryRepository>();
    if (!library)
        return QtFuture::makeReadyFuture(QList<TrayTafsirBook>());
    // The filter and sort are chained inside, so only the finished list passes through onUiThread.
    return onUiThread(library->getIndex().then([](const LibraryIndex& index) { return trayTafsirBooks(index); }));
}

QFuture<TrayTafsirPassage> StudyTrayContent::tafsirPassage(const QString& book, const TrayStudyRequest& request)
{
    LibraryRepository* library = m_registry.tryFind<LibraryRepository>();
    // A host without the library gets an empty passage, whereas a library without the book makes
    // the load fail.
    if (!library)
        return QtFuture::makeReadyFuture(TrayTafsirPassage());
    return loadTrayTafsirPassage(*library, m_registry.tryFind<QuranRepository>(), book, request);
}

QFuture<std::optional<QString>> StudyTrayContent::rememberedTafsirBook()
{
    // The id comes back as it was stored, not checked against tafsirBooks(), so the caller has to
    // match it with the books on offer.
    return TafsirBookMemory::load();
}

void StudyTrayContent::rememberTafsirBook(const QString& book)
{
    TafsirBookMemory::save(book);
}

QFuture<QList<QPair<int, int>>> StudyTrayContent::topicAyahs(qint64 topicId)
{
    // This does not run under load()'s catch, so it uses tryFind and tests for null where the
    // Topics loader can use find.
    const AyahTopicsRepository* topics = m_registry.tryFind<AyahTopicsRepository>();
    if (!topics)
        return QtFuture::makeReadyFuture(QList<QPair<int, int>>());
    return topics->getAyahsForTopic(topicId);
}

} // namespace sq
