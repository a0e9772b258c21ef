/*
 * Backs a test window of the sayings views, driven by environment variables. The constructor turns
 * SQ_GALLERY_STATE into a fixed state and progress. prepare() sets the palette and the content
 * host, so it has to run before load(), which in the "list" state downloads the pack and reads one
 * ayah's sections. The views wait for readyChanged, which load() raises at once in the other
 * states.
 */
#include "features/study/sayings/sayings_gallery.h"

#include "core/theme/gallery_palette.h"
#include "data/study_packs/sayings_pack.h"
#include "data/study_packs/study_pack.h"
#include "features/study/sayings/sayings_views.h"

#include <QtCore/QPointer>

namespace sq {

using namespace Qt::StringLiterals;

SayingsGallery::SayingsGallery(QObject* parent)
    : QObject(parent)
{
    // "progress:0.45" gives the state "progress" and 0.45, the text after the 9 characters of the
    // prefix; text that is no number gives 0. "preparing" gets 0.95 because sayingsProgressLabel
    // changes to its preparing text from 0.9. In the remaining states m_progress keeps its -1, and
    // an unknown value falls back to "idle".
    const QString state = qEnvironmentVariable("SQ_GALLERY_STATE", u"idle"_s);
    if (state.startsWith(u"progress:"_s)) {
        m_state = u"progress"_s;
        m_progress = state.mid(9).toDouble();
    } else if (state == u"preparing"_s) {
        m_state = state;
        m_progress = 0.95;
    } else if (state == u"failed"_s || state == u"list"_s) {
        m_state = state;
    } else {
        m_state = u"idle"_s;
    }
}

void SayingsGallery::prepare()
{
    // A host that is already set wins over the environment, so an app's own binding is not
    // replaced.
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(u"dark"_s));
    // The test screen runs without the app's binding: the pack takes the content service
    // scripts/run exports.
    if (!studyPackContentHost().isValid() && !qEnvironmentVariableIsEmpty("SQ_CONTENT_SERVER"))
        setStudyPackContentHost(QUrl(qEnvironmentVariable("SQ_CONTENT_SERVER")));
}

void SayingsGallery::load()
{
    if (m_state != u"list"_s) {
        m_ready = true;
        emit readyChanged();
        return;
    }
    // "12:4" splits into surah 12 and ayah 4; a missing or non-numeric part reads as 0.
    const QStringList place = qEnvironmentVariable("SQ_GALLERY_AYAH", u"12:4"_s).split(u':');
    const int surah = place.value(0).toInt();
    const int ayah = place.value(1).toInt();
    // The answers come later, when the window may already have closed, so the continuations check
    // this guarded pointer before they touch the object.
    QPointer<SayingsGallery> self(this);
    SayingsPack& pack = SayingsPack::instance();
    pack.download()
        .then(this, [self, surah, ayah](bool) {
            if (!self)
                return;
            SayingsRepository::instance().isSample().then(self.data(), [self](bool sample) {
                if (self)
                    self->m_sample = sample;
            });
            SayingsRepository::instance().forAyah(surah, ayah).then(self.data(), [self](const QList<SayingSection>& sections) {
                if (!self)
                    return;
                // The sections go in before the flag and the signal, because `sections` shares
                // readyChanged with `ready` and bindings read both when it fires.
                self->m_sections = sayingSectionMaps(sections);
                self->m_ready = true;
                emit self->readyChanged();
            });
        });
}

} // namespace sq
