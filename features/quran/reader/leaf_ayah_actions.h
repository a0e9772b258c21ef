#pragma once

// The ayah tray's actions on a leaf's selection: copy, share (the text, or the ayah's picture
// straight away or through the card studio), save the ayah (and its page), mark it with a colour or through the mark sheet,
// recite it for checking, play from it, pause or resume, and begin an ayah range from it.
// Each says what it did with a toast. The saved ayahs are the process-wide
// AyahBookmarkStore's; the leaf keeps its own copy of them, taken at its start and again
// when the page bookmarks move. UI thread only.

#include "core/kit/toast_queue.h"
#include "core/theme/mushaf_palette.h"
#include "features/quran/share/share_menus.h"
#include "packages/mushaf_share/card_subject.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

class AyahBookmarkStore;
class LeafSelection;
class QuranNotesRepository;
class ReaderSelection;
struct LibyanAyahRegion;

class LeafAyahActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    Q_PROPERTY(QVariantList savedAyahs READ savedAyahsValue NOTIFY savedAyahsChanged)
    // The selected ayah is among the saved ones.
    Q_PROPERTY(bool selectedSaved READ selectedSaved NOTIFY savedAyahsChanged)

public:
    static QString savedToast() { return QStringLiteral("تم حفظ العلامة"); }
    static QString removedToast() { return QStringLiteral("تم إزالة العلامة"); }
    static QString copiedToast() { return QStringLiteral("تم نسخ الآية"); }
    static QString rangeToast() { return QStringLiteral("اختر آخر آية في المقطع"); }
    static QString cardFailedToast() { return QStringLiteral("تعذّر تجهيز صورة الآية"); }
    static QString markOpenFailedToast() { return QStringLiteral("تعذّر فتح العلامة"); }
    static QString textCopiedToast() { return sharedTextCopiedToast(); }
    static QString playbackControlToast() { return QStringLiteral("تعذر التحكم في المشغل حالياً"); }
    static QString connectionToast() { return QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال."); }

    struct Ports
    {
        std::function<int()> page;
        // The surah's vocalised name ("" when the surahs are not loaded).
        std::function<QString(int surah)> surahName;
        std::function<ReaderSelection*()> screen;
        std::function<AyahBookmarkStore&()> bookmarks;
        std::function<QuranNotesRepository&()> notes;
        std::function<void(const ToastRequest&)> toast;
        // The item sheets and menus are shown over, and the window's rectangle (none outside
        // a window), for the share anchor.
        std::function<QQuickItem*()> context;
        std::function<std::optional<QRectF>()> windowRect;
        std::function<ShareLinks()> links;
        // The share menu (the glass menu "مشاركة الآية" by default) anchored at a window rect.
        std::function<QFuture<std::optional<ShareChoice>>(QQuickItem* context, std::optional<QRectF> anchor)> chooseShare;
        // The mark sheet (AyahMarkSheet::show by default): true when the mark changed.
        std::function<QFuture<bool>(QQuickItem* context, int surah, int ayah, const QString& title, const QString& text)>
            markSheet;
        // The picture's subject (null when it cannot be made); the registered export
        // service's by default.
        std::function<QFuture<MushafCardSubjectPtr>(int surah, int ayah, const QString& caption)> ayahSubject;
        // Shares the picture, through the studio when asked (shareAyahCard in `palette` by
        // default), named by `fileBase` with `text` as its message.
        std::function<QFuture<void>(QQuickItem* context, std::optional<QRectF> anchor, bool studio, const QString& text,
                                    const QString& fileBase, MushafCardSubjectPtr subject)>
            shareCard;
        std::function<MushafPalette()> palette;
    };

    LeafAyahActions(LeafSelection* selection, Ports ports, QObject* parent = nullptr);

    bool isSaved(int surah, int ayah) const;
    bool selectedSaved() const;
    const QSet<QString>& savedAyahs() const { return m_saved; }
    QVariantList savedAyahsValue() const;
    // Copies the store's set now when it is loaded, else once it has loaded.
    void adoptSaved();
    // The page bookmarks moved: the store reads its list afresh, then the copy follows.
    void reloadSaved();

    Q_INVOKABLE QFuture<void> bookmarkSelectedAyah();
    Q_INVOKABLE QFuture<void> quickMarkSelectedAyah(int colour);
    Q_INVOKABLE QFuture<void> markSelectedAyah();
    Q_INVOKABLE void copySelectedAyah();
    // A tray card's text, exactly as the card composed it, with the card's toast.
    Q_INVOKABLE void copyCardText(const QString& text, const QString& toastText);
    // The share menu, anchored at `control` (window coordinates) or else at the selection; a
    // given choice skips the menu. The text goes through SystemShare (the clipboard here).
    QFuture<void> shareSelectedAyah(std::optional<ShareChoice> choice = std::nullopt,
                                    std::optional<QRectF> control = std::nullopt);
    Q_INVOKABLE void shareSelectedAyahText() { shareSelectedAyah(ShareChoice::Text); }
    Q_INVOKABLE void shareSelectedAyahChoosing() { shareSelectedAyah(); }
    // The menu growing from the control that opened it (a rect in window coordinates).
    Q_INVOKABLE void shareSelectedAyahFrom(const QVariant& control)
    {
        shareSelectedAyah(std::nullopt, control.canConvert<QRectF>() && !control.toRectF().isEmpty()
                                            ? std::optional(control.toRectF())
                                            : std::nullopt);
    }
    Q_INVOKABLE void reciteSelectedAyah();
    Q_INVOKABLE QFuture<void> playFromSelectedAyah();
    Q_INVOKABLE QFuture<void> toggleAudioPauseResume();
    Q_INVOKABLE void beginRangeFromSelection();
    Q_INVOKABLE void openAudioDownloads();
    // The tray's play menu: recite from the selected word (the word card's; nothing without it).
    Q_INVOKABLE void playFromSelectedWord()
    {
        if (m_playFromWord)
            m_playFromWord();
    }
    void setPlayFromWord(std::function<void()> play) { m_playFromWord = std::move(play); }
    // The selected ayah alone (with the saved each-ayah repeat), and its whole surah: the
    // leaf's cards play them.
    Q_INVOKABLE void playSelectedAyahAlone()
    {
        if (m_playAlone)
            m_playAlone();
    }
    Q_INVOKABLE void playSelectedSurah()
    {
        if (m_playSurah)
            m_playSurah();
    }
    // The tray's play: the surah from the selected ayah on (the leaf's cards play it).
    void setPlayFrom(std::function<QFuture<void>()> play) { m_playFrom = std::move(play); }
    void setPlaySelected(std::function<void()> alone, std::function<void()> surah)
    {
        m_playAlone = std::move(alone);
        m_playSurah = std::move(surah);
    }

    // The share sheet's anchor: the selection's anchor in window coordinates, clipped to the
    // window; none when nothing of it is on screen.
    static std::optional<QRectF> shareOrigin(std::optional<QRectF> anchor, QPointF hostOffset,
                                             std::optional<QRectF> window);
    // "سورة <name> · الآية <ayah>" with the ayah through the numerals.
    static QString markSheetLabel(const QString& surahName, int ayah);

signals:
    void savedAyahsChanged();

private:
    void toast(const QString& message, int icon);
    QString ayahText() const;
    QFuture<MushafCardSubjectPtr> subjectOf(int surah, int ayah, const QString& caption);
    QFuture<void> shareCard(QQuickItem* context, std::optional<QRectF> anchor, bool studio, const QString& text,
                            const QString& fileBase, MushafCardSubjectPtr subject);

    QPointer<LeafSelection> m_selection;
    Ports m_ports;
    QSet<QString> m_saved;
    std::function<void()> m_playFromWord;
    std::function<void()> m_playAlone;
    std::function<void()> m_playSurah;
    std::function<QFuture<void>()> m_playFrom;
};

} // namespace sq
