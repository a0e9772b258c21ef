/*
 * Loads the notes of one ayah, then its tafsir extras, for a window of their own. The constructor
 * fixes the ayah from the environment, and prepare() registers the study services in the global
 * registry where load() looks for its repositories, so it belongs before load(). The surah names
 * come from a separate request that the ready signal does not wait for.
 */
#include "features/quran/study/study_notes_gallery.h"

#include "core/async/when_finished.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/quran/quran_repository.h"
#include "data/study/study_content_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/quran/study/study_note_items.h"
#include "features/quran/study/study_services.h"
#include "features/quran/study/study_tafsir_content.h"

namespace sq {

using namespace Qt::StringLiterals;

StudyNotesGallery::StudyNotesGallery(QObject* parent)
    : QObject(parent)
{
    const QStringList place = qEnvironmentVariable("SQ_GALLERY_AYAH", u"2:106"_s).split(u':');
    const int surah = place.value(0).toInt();
    const int hafs = place.value(1).toInt();
    // A missing or non-numeric part reads as 0, so "2" alone fails this test and the member
    // defaults, 2:1, stay.
    if (surah >= 1 && surah <= 114 && hafs >= 1) {
        m_surah = surah;
        // The first mapped number is taken; when the mapping is empty, the Hafs number itself
        // stands.
        m_ayah = qalunAyahNumbersForTafsir(surah, hafs).value(0, hafs);
    }
}

void StudyNotesGallery::prepare()
{
    registerStudyServices(ServiceRegistry::global());
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
}

void StudyNotesGallery::load()
{
    // One load per object: a second call returns before any request starts.
    if (m_started)
        return;
    m_started = true;
    ServiceRegistry& registry = ServiceRegistry::global();
    auto* notes = registry.tryFind<VererivoruExtrasRepository>();
    auto* content = registry.tryFind<StudyContentRepository>();
    if (auto* quran = registry.tryFind<QuranRepository>()) {
        whenFinished(this, quran->getAllSurahs(), [](StudyNotesGallery& self, QFuture<QList<SurahModel>> surahs) {
            try {
                for (const SurahModel& model : surahs.result())
                    self.m_names.insert(model.num, model.nameAr);
            } catch (...) {
            }
        });
    }
    // Ready is still raised without the repositories, with empty items, so a view waiting for the
    // signal is not left waiting.
    if (!notes || !content) {
        m_ready = true;
        emit readyChanged();
        return;
    }
    whenFinished(this, notes->ahkam(m_surah, m_ayah), [content](StudyNotesGallery& self, QFuture<QList<StudyNote>> found) {
        try {
            // result() rethrows a failed request; the catch leaves the items empty and the extras
            // are requested all the same.
            self.m_items = studyNoteItems(studyMaps(found.result()), true);
        } catch (...) {
        }
        whenFinished(&self, loadMukhtasarExtras(*content, self.m_surah, self.m_ayah),
                     [](StudyNotesGallery& self, QFuture<QVariant> extras) {
                         try {
                             self.m_extras = extras.result();
                         } catch (...) {
                         }
                         self.m_ready = true;
                         emit self.readyChanged();
                     });
    });
}

QString StudyNotesGallery::surahName(int surah) const
{
    return m_names.value(surah, QString::number(surah));
}

} // namespace sq
