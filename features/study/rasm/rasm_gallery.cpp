/*
 * Feeds a test screen from environment variables. prepare() registers an ink store with the chosen
 * sources, and the constructor later loads one ayah's entries through rasmViewInk(), which prefers
 * a registered store; prepare() therefore has to run before an instance is built. The entries are
 * filled in first and announced only with the ready signal.
 */
#include "features/study/rasm/rasm_gallery.h"

#include "core/async/when_finished.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/rasm/rasm_repository.h"
#include "data/rasm_ink/rasm_book_ink.h"
#include "features/study/rasm/rasm_ink_rules.h"

using namespace Qt::StringLiterals;

namespace sq {

QString RasmGallery::mode()
{
    return qEnvironmentVariable("SQ_GALLERY_RASM", u"placed"_s);
}

void RasmGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
    const QString which = mode();
    if (which == u"placed"_s)
        return; // the process's store, with its finder
    RasmBookInk::Sources sources;
    // Offers no verses at all, which is what keeps the finder off in both the cuts and the typed
    // mode.
    sources.verses = [] { return std::optional<QFuture<QList<VerseModel>>>(); };
    if (which == u"typed"_s)
        sources.asset = u"assets/data/rasm/no_cuts.json"_s;
    ServiceRegistry::global().put<RasmBookInk>(std::make_unique<RasmBookInk>(std::move(sources)));
}

RasmGallery::RasmGallery(QObject* parent)
    : QObject(parent)
{
    const QStringList place = qEnvironmentVariable("SQ_GALLERY_AYAH", u"2:2"_s).split(u':');
    // Both numbers must be at least 1, otherwise the default 2:2 stays as a whole: "3", "3:0" and
    // "x:5" all leave it untouched.
    if (place.size() == 2 && place[0].toInt() >= 1 && place[1].toInt() >= 1) {
        m_surah = place[0].toInt();
        m_ayah = place[1].toInt();
    }
    RasmBookInk& ink = rasmViewInk();
    whenFinished(this, ink.rasm().forAyah(m_surah, m_ayah), [](RasmGallery& self, QFuture<QList<RasmEntry>> found) {
        QList<std::shared_ptr<const RasmRule>> rules;
        // result() rethrows the error of a failed load. Swallowing it leaves the entries empty and
        // still lets the chain go on to the ready signal.
        try {
            for (const RasmEntry& entry : found.result()) {
                self.m_entries << rasmEntryMap(entry);
                if (!rules.contains(entry.rule))
                    rules << entry.rule;
            }
        } catch (...) {
        }
        // Shown once the cited words' ink is ready, as the word study waits for it.
        whenFinished(&self, rasmViewInk().warm(rules), [](RasmGallery& self, const QFuture<void>&) {
            self.m_ready = true;
            emit self.readyChanged();
        });
    });
}

} // namespace sq
