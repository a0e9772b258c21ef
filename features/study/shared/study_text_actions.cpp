/*
 * Puts a reader's text on the clipboard or hands it to the system share, and tells the screen the
 * outcome through signals. The sharing flag is set before the asynchronous call and cleared in its
 * completion handler, so it both bars a second share and feeds the property.
 */
#include "features/study/shared/study_text_actions.h"

#include "core/async/when_finished.h"
#include "core/layout/layout_utils.h"
#include "core/platform/debug_log.h"
#include "core/share/system_share.h"
#include "features/quran/share/share_menus.h"

namespace sq {

using namespace Qt::StringLiterals;

void StudyTextActions::copy(const QString& text)
{
    ClipboardPort::setText(text);
    emit toast(QString::fromUtf8(kCopiedToast), u"copy"_s);
}

bool StudyTextActions::share(const QString& text, const QString& subject, QQuickItem* anchor)
{
    if (m_sharing)
        return false;
    m_sharing = true;
    emit sharingChanged();
    whenFinished(this, SystemShare::current().shareText(text, subject, shareAnchorRect(anchor)),
                 [](StudyTextActions& self, QFuture<ShareReport> done) {
                     // Cleared before the outcome is read, so a failed share also lets the next
                     // one start.
                     self.m_sharing = false;
                     emit self.sharingChanged();
                     try {
                         done.waitForFinished();
                         // A future that finished without a result has nothing to read, hence the
                         // count first.
                         if (done.resultCount() > 0 && done.result().copiedText)
                             emit self.toast(sharedTextCopiedToast(), u"copy"_s);
                     } catch (const std::exception& e) {
                         debugLog(u"[StudyReader] ", u"share failed: "_s + QString::fromUtf8(e.what()));
                     } catch (...) {
                         debugLog(u"[StudyReader] ", u"share failed"_s);
                     }
                 });
    return true;
}

} // namespace sq
