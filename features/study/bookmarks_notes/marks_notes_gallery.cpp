#include "features/study/bookmarks_notes/marks_notes_gallery.h"

#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/quran/controller/quran_controller.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <memory>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QList<AyahMark> MarksNotesGallery::sampleMarks()
{
    const QString note = u"ملاحظة تجريبية"_s;
    // Restored with their own times, so the list shows them in this order.
    constexpr qint64 kNewest = 1'700'000'000'000;
    return {
        AyahMark{2, 255, note, 1, kNewest},
        AyahMark{18, 10, QString(), 0, kNewest - 60'000},
        AyahMark{1, 2, note + u"\n"_s + note, 2, kNewest - 120'000},
        AyahMark{36, 58, note, 3, kNewest - 180'000},
        AyahMark{2, 286, QString(), 1, kNewest - 240'000},
    };
}

QString MarksNotesGalleryView::view()
{
    const QString view = qEnvironmentVariable("SQ_GALLERY_VIEW");
    return view.isEmpty() ? u"list"_s : view;
}

void MarksNotesGallery::prepare()
{
    auto notes = std::make_unique<QuranNotesRepository>(u":memory:"_s);
    if (qEnvironmentVariable("SQ_GALLERY_VIEW") != u"empty") {
        for (const AyahMark& mark : sampleMarks())
            notes->restoreMark(mark).waitForFinished();
    }
    QuranNotesRepository::installSharedForTesting(std::move(notes));
    // The saved pages of a store of its own; the reader has computed the headers of all but
    // the last, which shows as its number alone.
    static MemoryPreferenceStore pagesPrefs;
    pagesPrefs.setStringList(QString::fromLatin1(PageBookmarkStore::kKey), {u"294"_s, u"1"_s, u"50"_s, u"444"_s, u"106"_s});
    PageBookmarkStore::installSharedForTesting(
        std::make_unique<PageBookmarkStore>([] { return QtFuture::makeReadyFuture<PreferenceStore*>(&pagesPrefs); }));
    if (QuranController* controller = ServiceRegistry::global().tryFind<QuranController>()) {
        for (int page : {1, 50, 106, 294})
            controller->resolveChromeForLibyanPage(page);
    }
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
}

} // namespace sq
