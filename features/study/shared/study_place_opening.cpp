/*
 * Finds the opener registered for a place's tool, runs it and reduces its outcome to a bool.
 * openStudyPlace catches what the opener throws at once, and settle what comes out of its future
 * later, so callers have one kind of failure to handle. openStudyPlaceOrToast adds the message for
 * the user.
 */
#include "features/study/shared/study_place_opening.h"

#include "core/async/co_future.h"
#include "core/async/when_finished.h"
#include "core/kit/app_toast.h"
#include "core/platform/debug_log.h"

#include <QtCore/QHash>
#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// A static inside the function is built on first use, so registering an opener does not depend on
// the order in which files initialise their globals.
QHash<QString, StudyPlaceOpener>& openers()
{
    static QHash<QString, StudyPlaceOpener> table;
    return table;
}

// The future is taken by value so that it lives in the coroutine's frame while it waits.
CoFuture<bool> settle(QFuture<bool> opening)
{
    try {
        const bool opened = co_await opening;
        co_return opened;
    } catch (const std::exception& error) {
        debugLog(u"study places: "_s, QString::fromUtf8(error.what()));
    } catch (...) {
        debugLog(u"study places: "_s, u"a place's opener failed"_s);
    }
    co_return false;
}

} // namespace

void setStudyPlaceOpener(const QString& tool, StudyPlaceOpener opener)
{
    // Empty openers are never stored, so an entry in the table means that the tool can be called.
    if (opener)
        openers().insert(tool, std::move(opener));
    else
        openers().remove(tool);
}

bool hasStudyPlaceOpener(const QString& tool)
{
    return openers().contains(tool);
}

QFuture<bool> openStudyPlace(const StudyPlace& place, QObject* context)
{
    // value() returns a copy, so the running opener stays alive even if it replaces or removes its
    // own entry.
    const StudyPlaceOpener opener = openers().value(place.tool);
    if (!opener)
        return QtFuture::makeReadyFuture(false);
    QFuture<bool> opening;
    try {
        opening = opener(place, context);
    } catch (...) {
        opening = QtFuture::makeReadyFuture(false);
    }
    return settle(std::move(opening)).future();
}

void openStudyPlaceOrToast(QQuickItem* context, const StudyPlace& place)
{
    // The opening starts before the context is checked: without a context the place still opens,
    // but no toast can follow.
    const QFuture<bool> opening = openStudyPlace(place, context);
    if (!context)
        return;
    whenFinished(context, opening, [](QQuickItem& shown, const QFuture<bool>& finished) {
        // A future can finish without a result, for example when cancelled, so the count is
        // checked before result() is read.
        if (finished.resultCount() > 0 && finished.result())
            return;
        if (!shown.window() || !shown.isVisible())
            return;
        ToastRequest request;
        request.message = QString::fromUtf16(kStudyPlaceUnavailable);
        request.icon = 0xF05A;
        AppToast::instance()->show(&shown, std::move(request));
    });
}

} // namespace sq
