/*
 * Turns a notice into a flat map for its sheet, and that map into rows and button labels. The two
 * map functions write the keys and NoticeSheetState reads them by the same names, so a key renamed
 * on one side reads as empty on the other. Rows and labels are rebuilt from the map at each read,
 * with nothing cached. NoticeSheetActionsObject works apart from the map: it runs the notice's
 * callbacks and asks for closing by a signal.
 */
#include "packages/whats_new/notice_sheet_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "packages/whats_new/notice_look.h"


namespace sq {

namespace {

// Formats the numerals of the main text only; whoever inserts further texts into the row has to
// format them.
QVariantMap noticeRow(const QString& kind, const QString& text = {})
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("text"), formatNumerals(text)}};
}

} // namespace

// Copies the texts as they are; rows() trims and formats them when they are shown.
QVariantMap updateAnnouncementMap(const UpdateAnnouncement& announcement)
{
    QVariantList items;
    for (const WhatsNewItem& item : announcement.items) {
        items.append(QVariantMap{{QStringLiteral("icon"), item.icon},
                                 {QStringLiteral("title"), item.title},
                                 {QStringLiteral("subtitle"), item.subtitle},
                                 {QStringLiteral("body"), item.body}});
    }
    return {{QStringLiteral("kind"), QStringLiteral("update")},
            {QStringLiteral("id"), announcement.id},
            {QStringLiteral("title"), announcement.title},
            {QStringLiteral("version"), announcement.version},
            {QStringLiteral("body"), announcement.body},
            {QStringLiteral("required"), announcement.required},
            {QStringLiteral("items"), items}};
}

// A missing icon or button becomes an empty string, which the readers take as absent. A button
// with an empty label therefore counts as no button.
QVariantMap broadcastMessageMap(const BroadcastMessage& message)
{
    return {{QStringLiteral("kind"), QStringLiteral("broadcast")},
            {QStringLiteral("id"), message.id},
            {QStringLiteral("title"), message.title},
            {QStringLiteral("body"), message.body},
            {QStringLiteral("icon"), message.icon.value_or(QString())},
            {QStringLiteral("button"), message.button ? message.button->label : QString()}};
}

NoticeSheetActionsObject::NoticeSheetActionsObject(NoticeSheetActions actions, QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{
}

void NoticeSheetActionsObject::primary()
{
    follow(m_actions.primary);
}

void NoticeSheetActionsObject::secondary()
{
    follow(m_actions.secondary);
}

// An answer of false keeps the sheet open. A missing action, one that throws before it returns a
// future, and the last callback given to whenResult all request closing, so an action that goes
// wrong doesn't leave the sheet stuck.
void NoticeSheetActionsObject::follow(const std::function<QFuture<bool>()>& action)
{
    if (!action) {
        emit closeRequested();
        return;
    }
    QFuture<bool> closes;
    try {
        closes = action();
    } catch (...) {
        emit closeRequested();
        return;
    }
    whenResult(
        this, closes,
        [this](bool close) {
            if (close)
                emit closeRequested();
        },
        [this] { emit closeRequested(); });
}

NoticeSheetState::NoticeSheetState(QObject* parent)
    : QObject(parent)
{
}

void NoticeSheetState::setNotice(const QVariantMap& notice)
{
    // Stored and signalled even when the map is equal to the current one, so every bound property
    // is read again.
    m_notice = notice;
    emit noticeChanged();
}

QVariantList NoticeSheetState::rows() const
{
    QVariantList rows;
    // Trimmed first, so a body of mere spaces gets no row.
    const QString body = m_notice.value(QStringLiteral("body")).toString().trimmed();
    if (isUpdate()) {
        const QString title = m_notice.value(QStringLiteral("title")).toString().trimmed();
        const QString version = m_notice.value(QStringLiteral("version")).toString();
        rows.append(noticeRow(QStringLiteral("icon")));
        // A blank title falls back to the standard one here; a broadcast's title is shown as it
        // came.
        rows.append(noticeRow(QStringLiteral("title"), title.isEmpty() ? WhatsNewStrings::updateTitle : title));
        if (!version.isEmpty())
            rows.append(noticeRow(QStringLiteral("version"), WhatsNewStrings::version + u' ' + version));
        if (!body.isEmpty())
            rows.append(noticeRow(QStringLiteral("body"), body));
        for (const QVariant& value : m_notice.value(QStringLiteral("items")).toList()) {
            const QVariantMap item = value.toMap();
            QVariantMap shown = noticeRow(QStringLiteral("item"), item.value(QStringLiteral("title")).toString());
            // The icon is a lookup key, not a text, so it skips the numeral formatter. Empty
            // subtitles and bodies are inserted too, so each item row has the same keys.
            shown.insert(QStringLiteral("icon"), item.value(QStringLiteral("icon")).toString());
            shown.insert(QStringLiteral("subtitle"), formatNumerals(item.value(QStringLiteral("subtitle")).toString()));
            shown.insert(QStringLiteral("body"), formatNumerals(item.value(QStringLiteral("body")).toString().trimmed()));
            rows.append(shown);
        }
        return rows;
    }
    // Before a notice is set there are no rows. Any other map that isn't an update is laid out as
    // a broadcast.
    if (m_notice.isEmpty())
        return rows;
    // A broadcast with icon "moon", a title and a blank body gives two rows, "glyphIcon" and
    // "title"; without the icon the first is a plain "icon" row.
    const QString icon = m_notice.value(QStringLiteral("icon")).toString();
    if (icon.isEmpty()) {
        rows.append(noticeRow(QStringLiteral("icon")));
    } else {
        QVariantMap tile = noticeRow(QStringLiteral("glyphIcon"));
        tile.insert(QStringLiteral("icon"), icon);
        rows.append(tile);
    }
    rows.append(noticeRow(QStringLiteral("title"), m_notice.value(QStringLiteral("title")).toString()));
    if (!body.isEmpty())
        rows.append(noticeRow(QStringLiteral("body"), body));
    return rows;
}

QString NoticeSheetState::primaryLabel() const
{
    if (isUpdate())
        return WhatsNewStrings::updateNow;
    const QString button = m_notice.value(QStringLiteral("button")).toString();
    return formatNumerals(button.isEmpty() ? WhatsNewStrings::ok : button);
}

QString NoticeSheetState::secondaryLabel() const
{
    // A required update can't be put off, so it gets no second button.
    if (isUpdate())
        return m_notice.value(QStringLiteral("required")).toBool() ? QString() : WhatsNewStrings::later;
    // Without a button of its own, a broadcast's primary button already reads as the plain
    // confirmation, and no second one is offered.
    return m_notice.value(QStringLiteral("button")).toString().isEmpty() ? QString() : WhatsNewStrings::close;
}

} // namespace sq
