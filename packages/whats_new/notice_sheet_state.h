#pragma once

// What the update and broadcast sheets show and do: their rows in order (texts already through
// the numeral formatter), their two buttons' labels, and the actions a notice hands its sheet
// (each answers whether the sheet closes now). UI thread; the sheet view binds to it.

#include "packages/whats_new/notice_announcements.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

// "kind" "update": "title", "version", "body", "required", "items"; "kind" "broadcast":
// "title", "body", "icon" (empty: the app icon), "button" (its label; empty: none).
QVariantMap updateAnnouncementMap(const UpdateAnnouncement& announcement);
QVariantMap broadcastMessageMap(const BroadcastMessage& message);

// What the sheet's height depends on: the screen, the text scale (the scaled size of 10
// over 10) and the bottom inset.
struct NoticeScreen
{
    double width = 0;
    double height = 0;
    double textScale = 1;
    double bottomInset = 0;
};

struct NoticeSheetActions
{
    // Each answers true when the sheet is to close.
    std::function<QFuture<bool>()> primary;
    std::function<QFuture<bool>()> secondary;
};

// Presents a notice's sheet (its map) over the home, `size` of the screen high; ends once the
// sheet has closed.
using NoticePresenter =
    std::function<QFuture<void>(const QVariantMap& notice, double size, bool dismissible, NoticeSheetActions actions)>;

// The actions of one sheet as its view calls them.
class NoticeSheetActionsObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NoticeSheetActions)
    QML_UNCREATABLE("Made by the notice that presents the sheet")

public:
    explicit NoticeSheetActionsObject(NoticeSheetActions actions, QObject* parent = nullptr);

    Q_INVOKABLE void primary();
    Q_INVOKABLE void secondary();

signals:
    void closeRequested();

private:
    void follow(const std::function<QFuture<bool>()>& action);
    NoticeSheetActions m_actions;
};

class NoticeSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap notice READ notice WRITE setNotice NOTIFY noticeChanged)
    // Each row: "kind" (icon, glyphIcon, title, version, body, item) and its texts.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY noticeChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY noticeChanged)
    // Empty: no second button.
    Q_PROPERTY(QString secondaryLabel READ secondaryLabel NOTIFY noticeChanged)
    // The update's «لاحقًا» stands above its filled button; the broadcast's «إغلاق» under it.
    Q_PROPERTY(bool secondaryFirst READ secondaryFirst NOTIFY noticeChanged)
    Q_PROPERTY(bool showsGrabber READ showsGrabber NOTIFY noticeChanged)

public:
    explicit NoticeSheetState(QObject* parent = nullptr);

    QVariantMap notice() const { return m_notice; }
    void setNotice(const QVariantMap& notice);
    QVariantList rows() const;
    QString primaryLabel() const;
    QString secondaryLabel() const;
    bool secondaryFirst() const { return isUpdate(); }
    bool showsGrabber() const { return !(isUpdate() && m_notice.value(QStringLiteral("required")).toBool()); }

signals:
    void noticeChanged();

private:
    bool isUpdate() const { return m_notice.value(QStringLiteral("kind")).toString() == u"update"; }
    QVariantMap m_notice;
};

} // namespace sq
