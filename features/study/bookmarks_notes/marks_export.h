#pragma once

// The marks list's export: the glass menu "تصدير العلامات" at the export button, then the
// shown marks as Markdown on the clipboard (with a toast) or shared as one ".md" file.

#include "core/kit/app_toast.h"
#include "core/share/system_share.h"
#include "features/quran/share/glass_menu.h"
#include "features/quran/share/share_files.h"
#include "features/study/bookmarks_notes/mark_entries.h"
#include "features/study/bookmarks_notes/marks_markdown.h"

#include <QtCore/QFuture>
#include <QtCore/QRectF>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

enum class MarksExportChoice { copy, share };

struct MarksExportPorts
{
    // The menu's chosen value (a MarksExportChoice as int), none when dismissed.
    std::function<QFuture<std::optional<QVariant>>(QQuickItem* context, const QList<GlassMenuAction>& actions,
                                                   const QString& title, std::optional<QRectF> anchor)>
        choose;
    std::function<std::optional<QRectF>(QQuickItem* item)> anchorOf;
    std::function<void(const QString& text)> copyText;
    std::function<QFuture<ShareReport>(const QList<ShareFile>& files, const QString& title, std::optional<QRectF> origin)>
        share;
    std::function<void(QQuickItem* context, const ToastRequest&)> toast;

    // The glass menu in the reader's share theme, shareAnchorRect, the clipboard,
    // shareExportedFiles and AppToast.
    static MarksExportPorts real();
};

struct MarksExport
{
    static QString menuTitle() { return QStringLiteral("تصدير العلامات"); }
    static constexpr int kCopyGlyph = 0xF0C5;
    static constexpr int kFileExportGlyph = 0xF56E;

    // The menu's two rows: copy, then share.
    static QList<GlassMenuAction> actions();
    // The colour filter's Arabic name; none without a filter (the query is never part of it).
    static std::optional<QString> label(std::optional<int> colour);
    // "العلامات", or "العلامات " and the label.
    static QString title(const std::optional<QString>& label);
    // The shared file's name: the title by the export file-name rule, ".md".
    static QString fileName(const std::optional<QString>& label);
    // "نُسخت n علامة كنص Markdown".
    static QString copiedToast(int count);
    static QList<MarkdownMark> markdownMarks(const QList<MarkEntry>& shown);

    // The whole export of `shown` from the button `anchor`: nothing when none are shown, the
    // menu dismissed or the button gone meanwhile.
    static QFuture<void> run(QQuickItem* anchor, const QList<MarkEntry>& shown, std::optional<int> colour,
                             const MarksExportPorts& ports);
};

} // namespace sq
