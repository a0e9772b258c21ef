/*
 * Answers the translation of Hafs ayahs from one of two sources: a built-in JSON asset loaded
 * through a memo, or the surah data of a chosen pack. A request waits for the asset, then for the
 * stored choice to be resolved, then takes the asset's texts or the pack's surah, the latter from
 * a small cache, a read under way or a new read. `m_selection` guards the asynchronous steps: a
 * coroutine notes it at its start and stores its result only if no select has raised it since. The
 * shared state has no locks, so calls and continuations must stay on the interface thread.
 */
#include "data/study/quran_translation_repository.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/json/json_asset.h"
#include "core/prefs/preferences.h"
#include "data/study/translation_pack_surah.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace sq {

namespace {

// Fixes the pack kind to translations, so the repository itself names no kind and can be given
// another source through its constructor.
class LibraryTranslationPacks : public TranslationPacks
{
public:
    QFuture<QList<LibraryPackInfo>> installed() override
    {
        return LibraryPacks::instance().installed(LibraryPackKind::translation);
    }
    QString folderOf(const QString& id) override
    {
        return LibraryPacks::instance().folderOf(LibraryPackKind::translation, id);
    }
    QFuture<std::optional<QByteArray>> surahBytes(const QString& folder, int surah) override
    {
        return LibraryPacks::surahBytes(folder, surah);
    }
};

// Parser and lookup both build their keys here, so the two cannot drift apart. The separator keeps
// surah 1 ayah 11 ("1_11") distinct from surah 11 ayah 1 ("11_1").
QString builtInKey(int surah, int ayah)
{
    return QString::number(surah) + u'_' + QString::number(ayah);
}

// The optional texts of the meta object: a text or absent, nothing else.
void checkOptionalText(const JsonObject& meta, QAnyStringView key)
{
    // A missing key and an explicit null both pass; a number such as 7 throws.
    const JsonValue* value = meta.find(key);
    if (value && !value->isNull() && !value->isString())
        throw JsonFormatError(QStringLiteral("the translation meta's ") + key.toString() + QStringLiteral(" is no text"));
}

using SurahTexts = QHash<int, QString>;

} // namespace

std::unique_ptr<TranslationPacks> TranslationPacks::library()
{
    return std::make_unique<LibraryTranslationPacks>();
}

BuiltInTranslation parseBuiltInTranslation(const JsonValue& json)
{
    const JsonObject& meta = json.requireObject(u"meta");
    const JsonArray& ayahs = json.requireArray(u"ayahs");
    // All four are checked although only the name is kept, so a wrong type in one of them rejects
    // the whole document.
    for (const char* key : {"name", "author", "lang", "source"})
        checkOptionalText(meta, QLatin1String(key));
    BuiltInTranslation out;
    out.meta.name = meta.value(u"name").toString().value_or(QString());
    out.texts.reserve(ayahs.size());
    // When two entries share a surah and ayah, the later text replaces the earlier one.
    for (const JsonValue& ayah : ayahs)
        out.texts.insert(builtInKey(ayah.requireInt(u"s"), ayah.requireInt(u"a")), ayah.requireString(u"t"));
    return out;
}

// Defined here so that the header needs no SharedResult. The destructor is defined in this file
// for the same reason: the unique_ptr needs the complete type to delete it.
struct QuranTranslationRepository::Pending
{
    std::shared_ptr<SharedResult<bool>> packResolution;
    // This choice's surah reads under way; a select forgets them.
    QHash<int, std::shared_ptr<SharedResult<SurahTexts>>> surahReads;
};

QuranTranslationRepository::QuranTranslationRepository(PreferenceStore* prefs, std::unique_ptr<TranslationPacks> packs,
                                                       QString builtInAsset, QObject* parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_packs(std::move(packs))
    , m_builtInAsset(std::move(builtInAsset))
    , m_builtInLoad(
          [asset = m_builtInAsset] {
              // `asset` is a copy of the member, because the constructor's parameter has already
              // been moved from. This relies on m_builtInAsset being declared before
              // m_builtInLoad.
              return JsonAsset::load(asset, [](const JsonValue& json) {
                  return std::shared_ptr<const BuiltInTranslation>(
                      std::make_shared<BuiltInTranslation>(parseBuiltInTranslation(json)));
              });
          },
          MemoFailure::Retry)
    , m_pending(std::make_unique<Pending>())
{
}

QuranTranslationRepository::~QuranTranslationRepository()
{
    // The coroutines hold a bare `self`, so the lifetime their awaits are tied to ends first,
    // while the members still exist.
    m_life.end();
}

bool QuranTranslationRepository::isSafePackId(const QString& id)
{
    // \A and \z match only the very ends of the text, whereas `$` would also accept an id followed
    // by a newline. "en.v-1" passes; "a/b" and the empty id do not.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_.-]{1,128}\\z"));
    return id != u"." && id != u".." && pattern.match(id).hasMatch();
}

bool QuranTranslationRepository::isRtlLanguage(const QString& code)
{
    static const QSet<QString> rtl{QStringLiteral("ur"), QStringLiteral("fa"), QStringLiteral("ps"),
                                   QStringLiteral("ku"), QStringLiteral("ug"), QStringLiteral("sd"),
                                   QStringLiteral("dv"), QStringLiteral("he"), QStringLiteral("ar")};
    return rtl.contains(code);
}

std::optional<TranslationMeta> QuranTranslationRepository::meta() const
{
    // A pack with an empty title is shown by its id. The built-in meta appears only after a
    // translation request has stored the loaded asset in m_builtIn.
    if (m_pack)
        return TranslationMeta{m_pack->title.isEmpty() ? m_pack->id : m_pack->title};
    if (m_builtIn)
        return m_builtIn->meta;
    return std::nullopt;
}

bool QuranTranslationRepository::isRtl() const
{
    // The built-in translation and a pack without a language count as left to right. The code is
    // compared exactly, so "ur" is found and "UR" is not.
    return m_pack && m_pack->language && isRtlLanguage(*m_pack->language);
}

QFuture<std::shared_ptr<const BuiltInTranslation>> QuranTranslationRepository::builtIn()
{
    return onUiThread(m_builtInLoad.get());
}

QFuture<std::optional<QString>> QuranTranslationRepository::getTranslation(int surah, int ayah)
{
    return getTranslationForHafsAyahs(surah, tafsirAyahNumbersForQalun(surah, ayah));
}

QFuture<std::optional<QString>> QuranTranslationRepository::getTranslationForHafsAyahs(int surah, QList<int> hafsAyahs)
{
    struct Run
    {
        // Static, with its list passed by value: the coroutine frame owns its copy, which
        // therefore outlives the caller across every await.
        static CoFuture<std::optional<QString>> go(QuranTranslationRepository* self, int surah, QList<int> hafs)
        {
            // The asset is awaited even when a pack is chosen, so a failed load fails the request
            // for pack texts too.
            const std::shared_ptr<const BuiltInTranslation> builtIn = co_await awaitWhile(self->m_life, self->builtIn());
            self->m_builtIn = builtIn;
            co_await awaitWhile(self->m_life, self->ensurePack());
            QStringList texts;
            // Blank texts are dropped before joining, so no stray separators appear: "A " and "  "
            // give "A", while "A" and "B" give "A", an empty line, "B".
            auto add = [&texts](const QString& text) {
                const QString trimmed = text.trimmed();
                if (!trimmed.isEmpty())
                    texts << trimmed;
            };
            // Looked at only after ensurePack, since before that an unset folder may just mean
            // that the preference has not been read yet.
            if (self->m_folder) {
                const SurahTexts pack = co_await awaitWhile(self->m_life, self->packSurah(surah));
                for (int ayah : hafs)
                    add(pack.value(ayah));
            } else {
                for (int ayah : hafs)
                    add(builtIn->texts.value(builtInKey(surah, ayah)));
            }
            if (texts.isEmpty())
                co_return std::optional<QString>();
            co_return std::optional<QString>(texts.join(QStringLiteral("\n\n")));
        }
    };
    return Run::go(this, surah, std::move(hafsAyahs));
}

QFuture<void> QuranTranslationRepository::ensurePack()
{
    if (m_packChecked)
        return doneFuture();
    // Requests that arrive while the preference is being resolved share one resolution instead of
    // each listing the installed packs.
    if (!m_pending->packResolution) {
        struct Run
        {
            static CoFuture<bool> go(QuranTranslationRepository* self)
            {
                const int generation = self->m_selection;
                std::optional<LibraryPackInfo> found;
                try {
                    PreferenceStore& prefs = self->m_prefs ? *self->m_prefs : Preferences::instance();
                    const std::optional<QString> id = prefs.getString(kPreferenceKey);
                    // The id becomes a folder name: only an installed pack's safe id is used.
                    if (id && isSafePackId(*id)) {
                        const QList<LibraryPackInfo> packs = co_await awaitWhile(self->m_life, onUiThread(self->m_packs->installed()));
                        // An id that matches no installed pack leaves `found` empty: the built-in
                        // translation is used and the stored preference stays as it was.
                        for (const LibraryPackInfo& pack : packs) {
                            if (pack.id == *id) {
                                found = pack;
                                break;
                            }
                        }
                    }
                } catch (...) {
                    found.reset(); // the built-in translation stays in use
                }
                // A select meanwhile decided already.
                if (self->m_selection == generation && !self->m_packChecked) {
                    self->m_packChecked = true;
                    self->m_pack = found;
                    self->m_folder = found ? std::optional<QString>(self->m_packs->folderOf(found->id)) : std::nullopt;
                }
                self->m_pending->packResolution.reset();
                co_return true;
            }
        };
        auto shared = SharedResult<bool>::follow(Run::go(this));
        // A resolution that never had to wait has already run its own reset of packResolution;
        // storing it now would leave a finished one there as if it were under way.
        if (shared->isFinished())
            return doneFuture();
        m_pending->packResolution = shared;
    }
    return m_pending->packResolution->future().then([](bool) {});
}

QFuture<SurahTexts> QuranTranslationRepository::packSurah(int surah)
{
    // A hit does not move the surah in m_surahOrder, so eviction goes by insertion and not by last
    // use.
    if (const auto it = m_surahs.constFind(surah); it != m_surahs.cend())
        return QtFuture::makeReadyFuture(*it);
    if (const auto it = m_pending->surahReads.constFind(surah); it != m_pending->surahReads.cend())
        return (*it)->future();
    struct Run
    {
        // The folder is passed by value, so a select during the read cannot redirect it. The
        // caller must have checked that m_folder is set.
        static CoFuture<SurahTexts> go(QuranTranslationRepository* self, QString folder, int surah)
        {
            const int generation = self->m_selection;
            const std::optional<QByteArray> bytes = co_await awaitWhile(self->m_life, onUiThread(self->m_packs->surahBytes(folder, surah)));
            SurahTexts texts;
            // A surah without bytes gives an empty table, which is cached like any other, so it is
            // not read again while held. A read or parse that throws caches nothing.
            if (bytes) {
                texts = co_await awaitWhile(
                    self->m_life, onUiThread(runInWorker(
                                      QStringLiteral("json asset"),
                                      [bytes = *bytes] { return parseTranslationPackSurah(bytes); },
                                      WorkerPlacement::InlineInTestMode)));
            }
            self->keepSurah(generation, surah, texts);
            co_return texts;
        }
    };
    auto shared = SharedResult<SurahTexts>::follow(Run::go(this, *m_folder, surah));
    if (!shared->isFinished()) {
        m_pending->surahReads.insert(surah, shared);
        // Whatever the read's end, it is no longer under way (unless a select forgot it).
        const int generation = m_selection;
        // Taking the QFuture rather than its value makes this run after a failure too, so a failed
        // surah can be read again. Without the generation check, an old read of surah 2 ending
        // after a select would remove the new pack's read of surah 2.
        shared->future().then(this, [this, surah, generation](QFuture<SurahTexts>) {
            if (m_selection == generation)
                m_pending->surahReads.remove(surah);
        });
    }
    return shared->future();
}

void QuranTranslationRepository::keepSurah(int generation, int surah, const SurahTexts& texts)
{
    // A read that began before a select belongs to the old choice: it never enters the new cache.
    if (generation != m_selection || m_surahs.contains(surah))
        return;
    // With surahs 1 to 7 held, storing surah 8 drops surah 1. The duplicate check above keeps
    // m_surahOrder and the keys of m_surahs in step.
    if (m_surahOrder.size() >= kCachedSurahs)
        m_surahs.remove(m_surahOrder.takeFirst());
    m_surahs.insert(surah, texts);
    m_surahOrder << surah;
}

QFuture<void> QuranTranslationRepository::select(std::optional<LibraryPackInfo> pack)
{
    // A refused id counts as no pack, so it also clears the stored preference below.
    if (pack && !isSafePackId(pack->id))
        pack.reset();
    PreferenceStore& prefs = m_prefs ? *m_prefs : Preferences::instance();
    if (pack)
        prefs.setString(kPreferenceKey, pack->id);
    else
        prefs.remove(kPreferenceKey);
    m_pack = pack;
    m_folder = pack ? std::optional<QString>(m_packs->folderOf(pack->id)) : std::nullopt;
    m_surahs.clear();
    m_surahOrder.clear();
    m_pending->surahReads.clear();
    // The choice is now known, so a later ensurePack does not read the preference.
    m_packChecked = true;
    // Makes reads and a resolution still under way fail their generation check. It is raised
    // before the signal, so a slot sees the new pack and the new number together.
    ++m_selection;
    emit selectionChanged();
    return doneFuture();
}

} // namespace sq
