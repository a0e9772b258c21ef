/*
 * Opens the mark sheet for an ayah from C++ and returns its answer as a future. show() reads the
 * existing mark, then calls a QML presenter in the context's engine and hands it a MarkSheetAnswer
 * for the sheet to call back. One shared promise runs through these steps: it gets false when the
 * sheet cannot be shown, the exception when the read fails, and otherwise the sheet's answer. A
 * new exit path must settle it too.
 */
#include "features/study/bookmarks_notes/ayah_mark_sheet.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/study/bookmarks_notes/mark_sheet_state.h"
#include "features/study/shared/study_presenter.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Receives the sheet's answer once its route has closed.
class MarkSheetAnswer : public QObject
{
    Q_OBJECT
public:
    explicit MarkSheetAnswer(std::shared_ptr<QPromise<bool>> promise)
        : m_promise(std::move(promise))
    {
    }
    Q_INVOKABLE void answer(bool changed)
    {
        // Only the first answer counts. Deletion is deferred because the call may come from QML on
        // this very object, so a second call can still arrive before it is gone.
        if (!m_promise->future().isFinished()) {
            m_promise->addResult(changed);
            m_promise->finish();
        }
        deleteLater();
    }

private:
    std::shared_ptr<QPromise<bool>> m_promise;
};

// The snippet's openFor() takes three arguments, which must match the ones show() passes by name
// through invokeMethod().
QObject* markSheetPresenterOf(QQmlEngine* engine)
{
    return studyPresenterOf(engine, u"mark_sheet"_s,
                            "QtObject {\n"
                            "    function openFor(context, request, answerer) { return MarkSheet.openFor(context, request, answerer) }\n"
                            "}\n");
}

void settleMarkSheet(const std::shared_ptr<QPromise<bool>>& promise, bool value)
{
    promise->addResult(value);
    promise->finish();
}

} // namespace

QFuture<bool> AyahMarkSheet::show(QQuickItem* context, int surah, int ayah, const QString& title, const QString& text)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> result = promise->future();
    if (!context) {
        settleMarkSheet(promise, false);
        return result;
    }
    // The read finishes later, and the item may be destroyed by then; the guard then turns null
    // and the answer is false.
    QPointer<QQuickItem> guard(context);
    // The store outlives every caller; the step runs on its thread (the UI thread).
    whenFinished(&QuranNotesRepository::shared(), QuranNotesRepository::shared().getMark(surah, ayah),
                 [=](QuranNotesRepository&, QFuture<std::optional<AyahMark>> read) {
                     std::optional<AyahMark> existing;
                     try {
                         // result() may not be called on a future without a result.
                         // waitForFinished() instead rethrows a stored exception into the catch
                         // below; without one, `existing` stays empty.
                         if (read.resultCount() > 0)
                             existing = read.result();
                         else
                             read.waitForFinished();
                     } catch (...) {
                         promise->setException(std::current_exception());
                         promise->finish();
                         return;
                     }
                     QQmlEngine* engine = guard ? qmlEngine(guard.data()) : nullptr;
                     QObject* presenter = engine && guard->window() ? markSheetPresenterOf(engine) : nullptr;
                     if (!presenter) {
                         settleMarkSheet(promise, false);
                         return;
                     }
                     auto* answer = new MarkSheetAnswer(promise);
                     // Keeps the JavaScript garbage collector from deleting the object while the
                     // sheet is open. The engine as parent frees it if no answer ever comes, and
                     // the promise, once its last reference goes, cancels the future.
                     QJSEngine::setObjectOwnership(answer, QJSEngine::CppOwnership);
                     answer->setParent(engine);
                     const QVariantMap request = MarkSheetState::requestOf(surah, ayah, title, text, existing);
                     const bool opened = QMetaObject::invokeMethod(
                         presenter, "openFor", Q_ARG(QVariant, QVariant::fromValue<QObject*>(guard.data())),
                         Q_ARG(QVariant, request), Q_ARG(QVariant, QVariant::fromValue<QObject*>(answer)));
                     if (!opened) {
                         debugLog(u"[MarkSheet] "_s, u"cannot open"_s);
                         // Settles the promise and schedules the deletion of the object, so this
                         // path needs no cleanup of its own.
                         answer->answer(false);
                     }
                 });
    return result;
}

} // namespace sq

#include "ayah_mark_sheet.moc"
