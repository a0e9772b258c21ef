/*
 * Exports the listed marks as Markdown, either to the clipboard or as a shared file. The list is
 * turned into text first, then the menu is shown, and the chosen row decides which port receives
 * that text. Every outside effect goes through the ports, and real() binds them to the app's own
 * services. The returned future only tells that the export is over, not how it ended.
 */
#include "features/study/bookmarks_notes/marks_export.h"

#include "core/layout/layout_utils.h"
#include "core/numerals/numerals.h"
#include "data/quran_notes/ayah_mark.h"
#include "features/quran/share/share_theme.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

using namespace Qt::Literals::StringLiterals;

MarksExportPorts MarksExportPorts::real()
{
    MarksExportPorts ports;
    ports.choose = [](QQuickItem* context, const QList<GlassMenuAction>& actions, const QString& title,
                      std::optional<QRectF> anchor) { return showGlassMenu(context, actions, readerShareTheme(), title, anchor); };
    ports.anchorOf = [](QQuickItem* item) { return shareAnchorRect(item); };
    ports.copyText = [](const QString& text) {
        // The clipboard belongs to the GUI application, so under a plain QCoreApplication, or with
        // no application at all, the copy does nothing.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setText(text);
    };
    ports.share = [](const QList<ShareFile>& files, const QString& title, std::optional<QRectF> origin) {
        return shareExportedFiles(files, title, {}, origin);
    };
    ports.toast = [](QQuickItem* context, const ToastRequest& request) { AppToast::instance()->show(context, request); };
    return ports;
}

// The values set here are what run() compares the answer with, so the rows can be reordered
// without changing what they do.
QList<GlassMenuAction> MarksExport::actions()
{
    GlassMenuAction copy;
    copy.value = int(MarksExportChoice::copy);
    copy.glyph = kCopyGlyph;
    copy.regular = true;
    copy.title = u"نسخ كنص Markdown"_s;
    copy.subtitle = u"يُلصق منسّقًا في أي محرر أو تطبيق ملاحظات"_s;
    GlassMenuAction share;
    share.value = int(MarksExportChoice::share);
    share.glyph = kFileExportGlyph;
    share.title = u"مشاركة ملف Markdown"_s;
    // Left-to-right marks keep ".md" whole inside the Arabic line.
    share.subtitle = u"ملف \u200E.md\u200E بالآيات وملاحظاتك"_s;
    return {copy, share};
}

std::optional<QString> MarksExport::label(std::optional<int> colour)
{
    if (!colour)
        return std::nullopt;
    return AyahMarkPalette::at(*colour).name;
}

QString MarksExport::title(const std::optional<QString>& label)
{
    return label ? u"العلامات "_s + *label : u"العلامات"_s;
}

// Without a filter the title is the bare word for marks; with one, the colour's name follows it
// after a space, and the file name is built from the same title.
QString MarksExport::fileName(const std::optional<QString>& label)
{
    return exportFileName(title(label), u"md"_s, u"العلامات"_s);
}

QString MarksExport::copiedToast(int count)
{
    return u"نُسخت "_s + formatNumerals(QString::number(count)) + u" علامة كنص Markdown"_s;
}

// Keeps the order of the list; marksMarkdown() does the sorting. The mark's colour and time are
// not carried over.
QList<MarkdownMark> MarksExport::markdownMarks(const QList<MarkEntry>& shown)
{
    QList<MarkdownMark> out;
    out.reserve(shown.size());
    for (const MarkEntry& e : shown)
        out.append(MarkdownMark{e.mark.surah, e.surahName, e.mark.ayah, e.ayahText, e.page, e.mark.note});
    return out;
}

QFuture<void> MarksExport::run(QQuickItem* anchor, const QList<MarkEntry>& shown, std::optional<int> colour,
                               const MarksExportPorts& ports)
{
    // Returns a finished future, so a caller can wait on the result in the same way when there is
    // nothing to export.
    if (shown.isEmpty() || !ports.choose)
        return QtFuture::makeReadyFuture();
    const std::optional<QRectF> rect = ports.anchorOf ? ports.anchorOf(anchor) : std::nullopt;
    QPointer<QQuickItem> guard(anchor);
    // QPromise can only be moved, while several continuations below need to finish it, so they
    // share it through a pointer.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> result = done->future();
    // The text and count are fixed before the menu opens, so a list that changes while the menu is
    // up does not alter what is exported or the number in the toast.
    const QString text = marksMarkdown(markdownMarks(shown), label(colour));
    const int count = int(shown.size());
    // The continuation runs later, so it captures copies, the ports included, and the caller's
    // arguments need not outlive this call. It is tied to the application object and runs on that
    // object's thread.
    ports.choose(anchor, actions(), menuTitle(), rect)
        .then(QCoreApplication::instance(), [=](std::optional<QVariant> chosen) {
            // The guard is null once the button is destroyed; a null anchor passed in ends here
            // too, even after a choice.
            if (!chosen || !guard) {
                done->finish();
                return;
            }
            if (chosen->toInt() == int(MarksExportChoice::copy)) {
                if (ports.copyText)
                    ports.copyText(text);
                // Checked again because the copy port has run since the first check, and the toast
                // needs a live item.
                if (guard && ports.toast) {
                    ToastRequest request;
                    request.message = copiedToast(count);
                    request.icon = kCopyGlyph;
                    ports.toast(guard, request);
                }
                done->finish();
                return;
            }
            // Any value other than copy lands here and is treated as share.
            if (!ports.share) {
                done->finish();
                return;
            }
            const std::optional<QString> name = label(colour);
            const QList<ShareFile> files{ShareFile{text.toUtf8(), u"text/markdown"_s, fileName(name)}};
            ports.share(files, title(name), rect)
                .then(QCoreApplication::instance(), [done](ShareReport) { done->finish(); })
                .onFailed(QCoreApplication::instance(), [done] { done->finish(); });
        })
        .onFailed(QCoreApplication::instance(), [done] { done->finish(); });
    return result;
}

} // namespace sq
