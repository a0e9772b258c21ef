#pragma once

// The bar of a picked ayah range and its actions: the range with its surah's name for the
// bar, copying the passage (one message on the clipboard, the range cleared, "تم نسخ
// المقطع"), sharing it as text, an image or through the card studio (anchored at the bar,
// ignored while a picture is being prepared, "تعذّر تجهيز صورة المقطع" when it cannot be, which
// keeps the range), and clearing it. A range whose verses cannot be read copies and shares
// nothing and says nothing. The screen state composes one. UI thread only.

#include "core/kit/toast_queue.h"
#include "core/theme/mushaf_palette.h"
#include "data/quran/quran_models.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/share/share_texts.h"
#include "packages/mushaf_share/card_subject.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

namespace sq {

// One passage picture to share: where the sheet points, whether the studio opens first, the
// share message, the reader's palette, the file's base name and what the card shows.
struct RangeCardShare
{
    std::optional<QRectF> anchor;
    bool studio = false;
    QString message;
    MushafPalette palette;
    QString fileBase;
    MushafCardSubjectPtr subject;
};

class ReaderRangeActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    // The picked range ({surah, fromAyah, toAyah}) or null: the bar shows while it is set.
    Q_PROPERTY(QVariant range READ rangeValue NOTIFY rangeChanged)
    Q_PROPERTY(QString surahName READ surahNameOfRange NOTIFY rangeChanged)
    Q_PROPERTY(bool shareBusy READ shareBusy NOTIFY shareBusyChanged)
    // The bar, whose rectangle on screen anchors the share sheet.
    Q_PROPERTY(QQuickItem* anchorItem READ anchorItem WRITE setAnchorItem NOTIFY anchorItemChanged)

public:
    static QString copiedToast() { return QStringLiteral("تم نسخ المقطع"); }
    static QString pictureFailedToast() { return QStringLiteral("تعذّر تجهيز صورة المقطع"); }
    static constexpr int kCopyIcon = 0xF0C5;
    static constexpr int kWarningIcon = 0xF071;

    // Empty ports do nothing (mounted: counts as mounted).
    struct Ports
    {
        std::function<bool()> mounted;
        // The controller's picked range, and clearing the whole selection.
        std::function<std::optional<AyahRange>()> range;
        std::function<void()> clearSelection;
        // The surah's name ("" when the surahs are not loaded: the number is shown).
        std::function<QString(int surah)> surahName;
        std::function<QFuture<std::optional<VerseModel>>(int surah, int ayah)> verse;
        std::function<ShareLinks()> links;
        std::function<void(const QString& text)> copyToClipboard;
        std::function<void(const ToastRequest&)> toast;
        // The bar's rectangle on screen, clipped to the window; none when it is not laid out.
        // Empty: from anchorItem.
        std::function<std::optional<QRectF>()> shareAnchor;
        // The user's choice of text, image or studio; none when dismissed.
        std::function<QFuture<std::optional<ShareChoice>>(std::optional<QRectF> anchor, bool passage)> chooseShare;
        std::function<QFuture<void>(const QString& text, std::optional<QRectF> anchor)> shareText;
        // The passage picture's subject; null when it cannot be made.
        std::function<QFuture<MushafCardSubjectPtr>(const QString& caption, int first, int last, int surah)>
            passageSubject;
        std::function<QFuture<void>(const RangeCardShare& card)> shareCard;
        std::function<MushafPalette()> palette;
    };

    explicit ReaderRangeActions(Ports ports, QObject* parent = nullptr);

    std::optional<AyahRange> range() const;
    QVariant rangeValue() const;
    QString surahNameOfRange() const;
    bool shareBusy() const { return m_shareBusy; }
    QQuickItem* anchorItem() const { return m_anchorItem; }
    void setAnchorItem(QQuickItem* item);

    QFuture<void> copySelectedRange();
    QFuture<void> shareSelectedRange();
    // QML spellings for the bar's buttons.
    Q_INVOKABLE void copy() { copySelectedRange(); }
    Q_INVOKABLE void share() { shareSelectedRange(); }
    Q_INVOKABLE void clear();
    // The selection changed: the bar follows.
    void selectionChanged() { emit rangeChanged(); }
    void dispose() { m_disposed = true; }

    // The surah's name, or its number as text when it has none.
    QString surahName(int surah) const;
    // "سُورَةُ <name> ﴿<ayah>﴾", a passage "﴿<first>–<last>﴾", the numbers through the numerals.
    static QString rangeCaption(const QString& surahName, const AyahRange& range);
    // "<name>-<first>", a passage "<name>-<first>-<last>".
    static QString shareFileName(const QString& surahName, const AyahRange& range);

signals:
    void rangeChanged();
    void shareBusyChanged();
    void anchorItemChanged();

private:
    bool isMounted() const { return !m_disposed && (!m_ports.mounted || m_ports.mounted()); }
    void setShareBusy(bool busy);
    void toast(const QString& message, int icon);
    // The range's verse texts in order, trimmed, the missing and empty ones left out.
    QFuture<QStringList> ayahTexts(const AyahRange& range);
    void shareChosen(const AyahRange& range, ShareChoice choice, std::optional<QRectF> anchor,
                     std::shared_ptr<QPromise<void>> done);

    Ports m_ports;
    bool m_disposed = false;
    bool m_shareBusy = false;
    QPointer<QQuickItem> m_anchorItem;
};

} // namespace sq
