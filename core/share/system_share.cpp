/*
 * Shares files on the desktop by copying them into the downloads folder, and shares text by
 * putting it on the clipboard. Callers reach the active implementation through
 * SystemShare::current(), and install() swaps it, for example for the recording one that keeps
 * what it was given. A file share copies through runInWorker, then continues on the UI thread,
 * where the text is copied, the folder is shown and the report is built. Copy failures are thrown
 * as ShareError, after the files already saved by that call are removed.
 */
#include "core/share/system_share.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/test_mode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>

#include <mutex>

namespace sq {

SQ_DECLARE_ERROR(ShareError);

namespace {

// Invariant: share is never null. It starts as the desktop implementation, and install() replaces
// a null argument with a new one, so current() can dereference it unchecked. The mutex guards the
// pointer, not the calls made on the object.
struct ShareState
{
    std::mutex mutex;
    std::unique_ptr<SystemShare> share = std::make_unique<DesktopSystemShare>();
};

ShareState& state()
{
    static ShareState s;
    return s;
}

// An empty function means that no sink is installed and text goes to the system clipboard.
std::function<void(const QString&)>& clipboardSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

// The folder shown to the user with the saved files.
void revealSaved(const QString& folder, const QStringList& names)
{
    // In test mode the names are logged and no window is opened.
    if (isTestMode()) {
        debugLog(QStringLiteral("share: "), QStringLiteral("saved ") + names.join(QStringLiteral(", ")));
        return;
    }
#if defined(Q_OS_WIN)
    // Explorer opens the folder with the first saved file selected.
    if (!names.isEmpty()) {
        const QString file = QDir::toNativeSeparators(QDir(folder).filePath(names.first()));
        // If Explorer does not start, control falls through to opening the plain folder below.
        if (QProcess::startDetached(QStringLiteral("explorer.exe"), {QStringLiteral("/select,") + file}))
            return;
    }
#endif
    // A failure here is only logged: the files are already saved, so the share still counts as
    // done.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        debugLog(QStringLiteral("share: "), QStringLiteral("the downloads folder did not open"));
}

} // namespace

SystemShare& SystemShare::current()
{
    ShareState& s = state();
    std::lock_guard lock(s.mutex);
    return *s.share;
}

// Hands the previous implementation to the caller, who can pass it back later to restore it.
// References obtained earlier from current() point to that object, so they last only as long as
// the caller keeps it. Null installs a fresh desktop implementation.
std::unique_ptr<SystemShare> SystemShare::install(std::unique_ptr<SystemShare> share)
{
    ShareState& s = state();
    std::lock_guard lock(s.mutex);
    if (!share)
        share = std::make_unique<DesktopSystemShare>();
    std::swap(share, s.share);
    return share;
}

namespace {

// "name.ext" as the n-th candidate: itself, then "name-2.ext", "name-3.ext"…
QString numbered(const QString& name, int n)
{
    if (n <= 1)
        return name;
    // Only the last dot splits the name: "a.tar.gz" becomes "a.tar-2.gz". A dot at position 0 does
    // not start an extension, so ".profile" becomes ".profile-2".
    const int dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return stem + u'-' + QString::number(n) + extension;
}

// Exclusive bound: the loops try candidates 1 to 9999.
constexpr int kMaxNumbered = 10000;

} // namespace

// Leaves the test for a used name to the callback and does not touch the disk itself. With "a.txt"
// taken it returns "a-2.txt"; an empty string means every candidate was taken.
QString DesktopSystemShare::freeName(const QString& name, const std::function<bool(const QString&)>& taken)
{
    for (int n = 1; n < kMaxNumbered; ++n) {
        if (!taken(numbered(name, n)))
            return numbered(name, n);
    }
    return {};
}

// All or nothing: returns the names used, in entry order, or throws with this call's copies
// removed. Two entries both called "a.txt" end up as "a.txt" and "a-2.txt".
QStringList DesktopSystemShare::saveInto(const QList<ShareEntry>& entries, const QString& folder)
{
    // The result is not checked here, because a folder that could not be made shows up below when
    // the first target fails to open.
    QDir().mkpath(folder);
    QStringList names;
    const auto undo = [&] {
        for (const QString& name : names)
            QFile::remove(QDir(folder).filePath(name));
    };
    for (const ShareEntry& entry : entries) {
        QFile source(entry.path);
        // The source is opened before a target is created, so an unreadable one leaves no empty
        // file behind.
        if (!source.open(QIODevice::ReadOnly)) {
            undo();
            throw ShareError(QStringLiteral("share: %1 cannot be read").arg(QFileInfo(entry.path).fileName()));
        }
        // Created new, so a name taken meanwhile (or a planted link) is never written through.
        QFile target;
        QString name;
        for (int n = 1; n < kMaxNumbered && name.isEmpty(); ++n) {
            const QString candidate = numbered(QFileInfo(entry.path).fileName(), n);
            target.setFileName(QDir(folder).filePath(candidate));
            if (target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                name = candidate;
                break;
            }
            // exists() follows links and is false for a dangling one, so isSymLink() is needed to
            // count that name as taken. If something is there, the next number is tried; if
            // nothing is, more numbers would not help.
            const QFileInfo there(target.fileName());
            if (!there.exists() && !there.isSymLink())
                break; // not taken: the folder refuses it
        }
        if (name.isEmpty()) {
            undo();
            throw ShareError(QStringLiteral("share: no free name for %1").arg(QFileInfo(entry.path).fileName()));
        }
        // Recorded before copying, so that undo() also removes a half-written file.
        names.append(name);
        bool ok = true;
        while (ok && !source.atEnd()) {
            // Copies in pieces of 1 MiB to keep large files out of memory. An empty piece before
            // the end means the read failed and stops the loop.
            const QByteArray chunk = source.read(1 << 20);
            ok = !chunk.isEmpty() && target.write(chunk) == chunk.size();
        }
        // close() returns nothing, so buffered data is flushed first to let a late write error,
        // such as a full disk, reach ok.
        ok = ok && target.flush();
        // Closed before undo() may run, since Windows normally refuses to delete an open file.
        target.close();
        if (!ok || source.error() != QFileDevice::NoError) {
            undo();
            throw ShareError(QStringLiteral("share: %1 could not be saved").arg(name));
        }
    }
    return names;
}

QFuture<ShareReport> DesktopSystemShare::shareFiles(const QList<ShareEntry>& entries, const QString& text,
                                                    const QString&, std::optional<QRectF>)
{
    const QString folder = AppFolders::downloads();
    // The lambda holds its own copies of entries and folder because the work may outlast this
    // call.
    QFuture<QStringList> saved = runInWorker(
        QStringLiteral("share save"), [entries, folder] { return saveInto(entries, folder); },
        WorkerPlacement::InlineInTestMode);
    // onUiThread finishes on the UI thread, so the continuation runs there.
    return onUiThread(saved).then([folder, text](const QStringList& names) {
        ShareReport report;
        report.savedNames = names;
        report.savedFolder = folder;
        // The message a share sheet would carry goes where the user can paste it.
        if (!text.isEmpty()) {
            // Reached only after the save succeeded, so a failed share leaves the clipboard as it
            // was.
            ClipboardPort::setText(text);
            report.copiedText = true;
        }
        revealSaved(folder, names);
        return report;
    });
}

QFuture<ShareReport> DesktopSystemShare::shareText(const QString& text, const QString&, std::optional<QRectF>)
{
    ClipboardPort::setText(text);
    ShareReport report;
    report.copiedText = true;
    // Logs the length, not the text itself.
    if (isTestMode())
        debugLog(QStringLiteral("share: "), QStringLiteral("copied %1 characters").arg(text.size()));
    return QtFuture::makeReadyFuture(report);
}

// With failWith set, returns a failed future and records nothing, so files lists only the shares
// that succeeded.
QFuture<ShareReport> RecordingSystemShare::shareFiles(const QList<ShareEntry>& entries, const QString& text,
                                                      const QString& subject, std::optional<QRectF> anchor)
{
    if (!failWith.isEmpty())
        return QtFuture::makeExceptionalFuture<ShareReport>(ShareError(failWith));
    FileShare share{entries, {}, text, subject, anchor};
    ShareReport report;
    for (const ShareEntry& entry : entries) {
        QFile file(entry.path);
        // Contents are read now, so they can be checked even if the source is deleted later. An
        // unreadable file adds an empty array, which keeps contents lined up with entries.
        share.contents.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        if (reportSaved)
            report.savedNames.append(QFileInfo(entry.path).fileName());
    }
    files.append(share);
    return QtFuture::makeReadyFuture(report);
}

// Reports the text as copied without touching the clipboard.
QFuture<ShareReport> RecordingSystemShare::shareText(const QString& text, const QString& subject,
                                                     std::optional<QRectF> anchor)
{
    if (!failWith.isEmpty())
        return QtFuture::makeExceptionalFuture<ShareReport>(ShareError(failWith));
    texts.append({text, subject, anchor});
    ShareReport report;
    report.copiedText = true;
    return QtFuture::makeReadyFuture(report);
}

// Picks singular or plural wording by the number of saved names. A report without any, as from
// shareText(), gives an empty string.
QString savedToastText(const ShareReport& report)
{
    if (report.savedNames.isEmpty())
        return {};
    return report.savedNames.size() == 1 ? QStringLiteral("حُفظ الملف في مجلد التنزيلات")
                                         : QStringLiteral("حُفظت الملفات في مجلد التنزيلات");
}

void ClipboardPort::setText(const QString& text)
{
    if (clipboardSink()) {
        clipboardSink()(text);
        return;
    }
    // The cast yields null under a plain QCoreApplication, as in a guiless test, and the text is
    // then dropped silently.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()); app && QGuiApplication::clipboard())
        QGuiApplication::clipboard()->setText(text);
}

// Passing an empty function brings the system clipboard back.
void ClipboardPort::install(std::function<void(const QString&)> sink)
{
    clipboardSink() = std::move(sink);
}

} // namespace sq
