#pragma once

// What the home notices of the application share: the home as a notice sees it (in its
// window, the application in front, nothing over the shell), its size for a sheet's height,
// the update, broadcast and feedback sheets presented over it in the application's chrome,
// and the way a failed start or check is logged and reported instead of reaching the event
// loop. UI thread.

#include "packages/whats_new/feedback_prompt.h"
#include "packages/whats_new/notice_sheet_state.h"
#include "packages/whats_new/notice_sheets.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <exception>
#include <optional>

class QObject;
class QQuickItem;

namespace sq {

class FeedbackSheetState;

class AppNoticeSheets
{
public:
    AppNoticeSheets() = delete;

    static NoticeHome homeOf(QQuickItem* item);
    static NoticeScreen screenOf(QObject* view);
    // Opens the notice's sheet over `view`; ends once it has closed (at once when nothing
    // could be shown).
    static QFuture<void> present(QObject* view, const QVariantMap& notice, double size, bool dismissible,
                                 NoticeSheetActions actions);
    // The feedback sheet over `view` on `state` (taken over; it goes with the sheet); answers
    // the first choice once the sheet has closed, none when it closed without one.
    static QFuture<std::optional<FeedbackChoice>> presentFeedback(QObject* view, double size, FeedbackSheetState* state);
    // Logs what failed and hands it to the crash reporter (when one is installed).
    static void reportFailure(const QString& what, std::exception_ptr error);
    // Ends a detached future of a notice: a failure is reported, never passed on.
    static void detach(const QString& what, QFuture<void> running);
};

} // namespace sq
