#pragma once

// The marks list's state: every mark of the shared notes store (newest first) as entries with
// their surah name, typed ayah text and start page, reloaded on every change of the store's
// revision; the colour filter and the text query over them; opening, editing and deleting a
// listed mark (with its undo). The view (AyahMarksView) binds it. UI thread only.

#include "core/kit/toast_queue.h"
#include "features/study/bookmarks_notes/mark_entries.h"
#include "features/study/bookmarks_notes/marks_export.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class LibyanMushafMap;
class QuranNotesRepository;
struct VerseModel;

class AyahMarksViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY loadingChanged)
    // All entries, whatever the filters.
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    // The shown entries: {row, surah, ayah, surahName, ayahText, page (0: none), note,
    // hasNote, colour, solid, wash, caption, accessibleCaption}.
    Q_PROPERTY(QVariantList shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownChanged)
    // The filter row: "الكل" (index -1) then each colour with marks: {index, label, count,
    // colour (invalid for "الكل"), selected, text}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // -1: all colours.
    Q_PROPERTY(int colourFilter READ colourFilterValue WRITE setColourFilterValue NOTIFY chipsChanged)
    // "loading", "failed", "empty", "noResults" or "list".
    Q_PROPERTY(QString body READ body NOTIFY shownChanged)
    // The header's line: "…" until a load has succeeded, else the count and " علامة".
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY entriesChanged)
    Q_PROPERTY(bool closeOnOpen READ closeOnOpen WRITE setCloseOnOpen NOTIFY closeOnOpenChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyHint READ emptyHint CONSTANT)
    Q_PROPERTY(QString noResultsText READ noResultsText CONSTANT)
    Q_PROPERTY(QString failedText READ failedText CONSTANT)

public:
    static QString emptyTitle() { return QStringLiteral("لا توجد علامات بعد"); }
    // The tray's own entry names the way in.
    static QString emptyHint() { return QStringLiteral("اضغط مطولاً على آية ثم اختر «ملاحظة على الآية»"); }
    static QString noResultsText() { return QStringLiteral("لا توجد نتائج"); }
    static QString failedText() { return QStringLiteral("تعذّر تحميل العلامات"); }
    static QString deletedToast() { return QStringLiteral("حُذفت العلامة"); }
    static QString undoLabel() { return QStringLiteral("تراجع"); }
    static QString deleteFailedToast() { return QStringLiteral("تعذّر حذف العلامة"); }
    static QString openFailedToast() { return QStringLiteral("تعذّر فتح العلامة"); }
    static constexpr int kTrashGlyph = 0xF2ED;
    static constexpr int kDeletedToastMs = 4000;

    struct Ports
    {
        std::function<QuranNotesRepository&()> notes;
        // A surah's verses in ayah order.
        std::function<QFuture<QList<VerseModel>>(int surah)> verses;
        // The page geometry (null or unverified: no pages).
        std::function<QFuture<std::shared_ptr<const LibyanMushafMap>>()> map;
        // "" for a surah it does not know.
        std::function<QString(int surah)> surahName;
        std::function<QFuture<bool>(QQuickItem* context, int surah, int ayah, const QString& title, const QString& text)>
            editSheet;
        std::function<void(QQuickItem* context, const ToastRequest&)> toast;
        // The Markdown export's menu, clipboard and share.
        MarksExportPorts exporting;
    };

    // Over the shared notes store, the registered Quran repository, page geometry and reader
    // controller, the mark sheet and AppToast.
    explicit AyahMarksViewState(QObject* parent = nullptr);
    AyahMarksViewState(Ports ports, QObject* parent = nullptr);
    ~AyahMarksViewState() override;

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    int count() const { return m_entries ? int(m_entries->size()) : 0; }
    const QList<MarkEntry>& entries() const;
    const QList<MarkEntry>& shownEntries() const { return m_shown; }
    QVariantList shown() const;
    int shownCount() const { return int(m_shown.size()); }
    QVariantList chips() const;
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    std::optional<int> colourFilter() const { return m_colour; }
    void setColourFilter(std::optional<int> colour);
    int colourFilterValue() const { return m_colour.value_or(-1); }
    void setColourFilterValue(int colour) { setColourFilter(colour < 0 ? std::nullopt : std::optional(colour)); }
    QString body() const;
    QString subtitle() const;
    bool closeOnOpen() const { return m_closeOnOpen; }
    void setCloseOnOpen(bool close);

    // Starts a load; of overlapping loads the newest started wins.
    Q_INVOKABLE void reload();
    // The shown row's page: closeRequested() first when closing on open, then
    // jumpRequested(page); nothing for a mark without a page.
    Q_INVOKABLE void jump(int row);
    // The mark sheet for the shown row; a load when it answers true.
    Q_INVOKABLE void edit(int row, QQuickItem* context);
    // Deletes the shown row's mark, then the toast whose "تراجع" writes it back as it was.
    Q_INVOKABLE void remove(int row, QQuickItem* context);
    // The shown marks as Markdown, copied or shared as the menu at `anchor` (the export
    // button) chooses; nothing when none are shown.
    Q_INVOKABLE void exportMarks(QQuickItem* anchor);
    QFuture<void> exportShown(QQuickItem* anchor);

    // The caption after the surah's printed name: " · آية n" and " · صفحة p".
    static QString captionOf(const MarkEntry& entry);

signals:
    void loadingChanged();
    void entriesChanged();
    void shownChanged();
    void chipsChanged();
    void queryChanged();
    void closeOnOpenChanged();
    void closeRequested();
    void jumpRequested(int page);

private:
    struct Load;
    void apply(quint64 generation, std::optional<QList<MarkEntry>> entries);
    void refilter();
    const MarkEntry* shownAt(int row) const;
    void toast(QQuickItem* context, ToastRequest request);

    Ports m_ports;
    std::optional<QList<MarkEntry>> m_entries;
    QList<MarkEntry> m_shown;
    QString m_query;
    std::optional<int> m_colour;
    bool m_loading = true;
    bool m_failed = false;
    bool m_closeOnOpen = false;
    quint64 m_generation = 0;
};

} // namespace sq
