/*
 * Holds what the packs screen shows for one kind at a time, translations or tafsirs, and passes
 * the user's actions on to the stores. componentComplete() settles the stores, connects their
 * signals and starts the first reload(), so setStores() has to come before it. reload() keeps the
 * installed list and the catalogue; rows and notes are worked out from these two on each call, and
 * listsChanged tells readers to ask again. Downloads, removals and selections don't edit the
 * lists: changes come back through the stores' signals.
 */
#include "features/library/library_packs_screen_state.h"

#include "core/async/when_finished.h"
#include "core/registry/service_registry.h"
#include "data/library_packs/library_packs.h"
#include "data/study/quran_translation_repository.h"
#include "features/library/library_pack_rows.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

LibraryPacksScreenState::LibraryPacksScreenState(QObject* parent)
    : QObject(parent)
{
}

LibraryPacksScreenState::~LibraryPacksScreenState() = default;

void LibraryPacksScreenState::setStores(LibraryPacks* packs, QuranTranslationRepository* translations)
{
    m_packs = packs;
    m_translations = translations;
}

void LibraryPacksScreenState::componentComplete()
{
    // A second run would connect the signals again, and each change would then reload twice.
    if (m_started)
        return;
    m_started = true;
    if (!m_packs)
        m_packs = &LibraryPacks::instance();
    // May still be null. Translations can then be listed and downloaded, but none is selected or
    // ticked.
    if (!m_translations)
        m_translations = ServiceRegistry::global().tryFind<QuranTranslationRepository>();
    connect(m_packs, &LibraryPacks::revisionChanged, this, &LibraryPacksScreenState::reload);
    connect(m_packs, &LibraryPacks::progressChanged, this, &LibraryPacksScreenState::progressChanged);
    if (m_translations)
        connect(m_translations, &QuranTranslationRepository::selectionChanged, this, &LibraryPacksScreenState::listsChanged);
    reload();
}

QString LibraryPacksScreenState::kindName() const
{
    return translations() ? u"translation"_s : u"tafsir"_s;
}

void LibraryPacksScreenState::setKindName(const QString& kind)
{
    const LibraryPackKind next = kind == u"translation"_s ? LibraryPackKind::translation : LibraryPackKind::tafsir;
    if (next == m_kind)
        return;
    m_kind = next;
    emit kindChanged();
    // Before completion the kind is only stored; the first reload() picks it up.
    if (m_started)
        reload();
}

QString LibraryPacksScreenState::title() const
{
    return translations() ? u"الترجمات"_s : u"مكتبة التفاسير"_s;
}

QString LibraryPacksScreenState::intro() const
{
    if (translations())
        return u"ترجمات معاني القرآن بلغات كثيرة. نزّل ما تريد واختر الترجمة التي تظهر في بطاقة «الترجمة»."_s;
    return u"تفاسير أخرى تُنزَّل مرة وتُقرأ دون اتصال، وتظهر في «اختر التفسير»."_s;
}

QString LibraryPacksScreenState::sourceNote() const
{
    // What the sample content service serves, until the packs' real source is named.
    return u"المصدر: نصوص عيّنة مولَّدة، وترجمات من حزمة quran-json. تبقى الترجمات والأعمال المعاصرة ملكًا لأصحابها."_s;
}

void LibraryPacksScreenState::reload()
{
    if (!m_packs)
        return;
    whenFinished(this, m_packs->installed(m_kind), [](LibraryPacksScreenState& self, QFuture<QList<LibraryPackInfo>> done) {
        // A future without a result leaves the earlier list in place.
        if (done.isValid() && done.resultCount() > 0)
            self.m_installed = done.result();
        emit self.listsChanged();
    });
    whenFinished(this, m_packs->catalog(m_kind), [](LibraryPacksScreenState& self, QFuture<QList<LibraryPackInfo>> done) {
        if (done.isValid() && done.resultCount() > 0)
            self.m_catalogue = done.result();
        // Ends the loading state even when no catalogue came, so availableNote() can say so
        // instead of staying silent. The installed list, which may arrive first or last, doesn't
        // touch it.
        self.m_loading = false;
        emit self.listsChanged();
    });
}

std::optional<QString> LibraryPacksScreenState::selectedTranslationId() const
{
    if (!m_translations || !m_translations->pack())
        return std::nullopt;
    return m_translations->pack()->id;
}

std::optional<LibraryPackInfo> LibraryPacksScreenState::packOf(const QString& id) const
{
    for (const QList<LibraryPackInfo>* list : {&m_installed, &m_catalogue}) {
        for (const LibraryPackInfo& pack : *list) {
            if (pack.id == id)
                return pack;
        }
    }
    return std::nullopt;
}

QVariantList LibraryPacksScreenState::installedRows() const
{
    // For tafsirs this stays empty, and an empty optional equals no id, so no row is ticked.
    const std::optional<QString> selected = translations() ? selectedTranslationId() : std::nullopt;
    QVariantList rows;
    for (const LibraryPackInfo& pack : m_installed) {
        rows.append(QVariantMap{{u"id"_s, pack.id},
                                {u"title"_s, pack.title},
                                {u"detail"_s, libraryPackDetailLine(pack)},
                                {u"ticked"_s, selected == pack.id}});
    }
    return rows;
}

QVariantList LibraryPacksScreenState::availableRows() const
{
    QVariantList rows;
    for (const LibraryPackInfo& pack : libraryPacksToDownload(m_catalogue, m_installed))
        rows.append(QVariantMap{{u"id"_s, pack.id}, {u"title"_s, pack.title}, {u"detail"_s, libraryPackDetailLine(pack)}});
    return rows;
}

QString LibraryPacksScreenState::installedNote() const
{
    return !translations() && m_installed.isEmpty() ? QString::fromUtf8(kNoTafsirPacksText) : QString();
}

QString LibraryPacksScreenState::availableNote() const
{
    // Silent while loading or while something is left to download. An empty catalogue also leaves
    // nothing, so it is told apart from everything being installed.
    if (m_loading || !libraryPacksToDownload(m_catalogue, m_installed).isEmpty())
        return {};
    return QString::fromUtf8(m_catalogue.isEmpty() ? kNoCatalogueText : kAllInstalledText);
}

QVariantMap LibraryPacksScreenState::progress() const
{
    return m_packs ? m_packs->progressValue() : QVariantMap();
}

void LibraryPacksScreenState::download(const QString& id)
{
    const std::optional<LibraryPackInfo> pack = packOf(id);
    if (!pack || !m_packs)
        return;
    const QString title = pack->title;
    // Built before the download starts, so the message has its title even if the lists have
    // changed by the time it fails.
    const QString failed = u"تعذّر تنزيل «"_s + title + u"». تحقّق من الاتصال وأعد المحاولة."_s;
    whenFinished(this, m_packs->download(*pack), [failed](LibraryPacksScreenState& self, QFuture<bool> done) {
        bool ok = false;
        try {
            // A false result, no result and an exception all count as failure. Success sends
            // nothing from here.
            ok = done.isValid() && done.resultCount() > 0 && done.result();
        } catch (...) {
            ok = false;
        }
        if (!ok)
            emit self.downloadFailed(failed);
    });
}

void LibraryPacksScreenState::cancel(const QString& id)
{
    if (m_packs)
        m_packs->cancel(id);
}

void LibraryPacksScreenState::remove(const QString& id)
{
    if (!m_packs)
        return;
    // Copied now, because the screen may have switched to the other kind by the time the
    // deselection is finished.
    const LibraryPackKind kind = m_kind;
    // Only the translation in use waits for its deselection; any other pack is removed at once.
    if (translations() && m_translations && selectedTranslationId() == id) {
        // The tray must never read a pack that is going away.
        whenFinished(this, m_translations->select(std::nullopt), [kind, id](LibraryPacksScreenState& self, QFuture<void>) {
            if (self.m_packs)
                self.m_packs->remove(kind, id);
        });
        return;
    }
    m_packs->remove(kind, id);
}

void LibraryPacksScreenState::selectTranslation(const QString& id)
{
    if (!m_translations || !translations())
        return;
    // An empty id means no translation. Otherwise the id must be among the installed packs; an
    // unknown one changes nothing.
    if (id.isEmpty()) {
        m_translations->select(std::nullopt);
        return;
    }
    for (const LibraryPackInfo& pack : m_installed) {
        if (pack.id == id) {
            m_translations->select(pack);
            return;
        }
    }
}

QString LibraryPacksScreenState::removeTitle(const QString& id) const
{
    const std::optional<LibraryPackInfo> pack = packOf(id);
    // Falls back to the id when neither list has the pack.
    return u"حذف «"_s + (pack ? pack->title : id) + u"»؟"_s;
}

} // namespace sq
