/*
 * Turns the chat's sent messages and its outbox into uniform rows, and keeps a list model in step
 * with them. `supportChatRows` builds the rows in reading order, history first and outbox after.
 * `update` takes such a list, reverses it so that the latest entry is row 0, and changes the model
 * by the smallest block it finds from matching keys at both ends. Views therefore keep the rows
 * whose keys stay in place, and hear of content changes through `dataChanged`.
 */
#include "packages/app_support/chat/support_chat_items.h"

#include "packages/app_support/chat/support_chat_rules.h"

#include <QtCore/QUrl>

#include <algorithm>

namespace sq {

namespace {

QString statusName(SupportOutboxStatus status)
{
    switch (status) {
    case SupportOutboxStatus::failed: return QStringLiteral("failed");
    case SupportOutboxStatus::stalled: return QStringLiteral("stalled");
    case SupportOutboxStatus::waiting: return QStringLiteral("waiting");
    case SupportOutboxStatus::uploading: return QStringLiteral("uploading");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a status is added without a name.
    return QString();
}

QVariantMap fileEntry(const QString& id, SupportFileKind kind, const QString& name, qint64 size, const QString& local)
{
    return QVariantMap{{QStringLiteral("id"), id},
                       {QStringLiteral("kind"), supportFileKindName(kind)},
                       {QStringLiteral("title"), supportFileTitle(kind, name)},
                       {QStringLiteral("size"), supportSizeLabel(size)},
                       {QStringLiteral("image"), kind == SupportFileKind::image},
                       {QStringLiteral("local"), local}};
}

} // namespace

QList<SupportChatRow> supportChatRows(const QList<SupportMessage>& messages, const QList<OutboxMessage>& pending,
                                      const QHash<QString, double>& progress,
                                      const std::optional<QString>& sendingClientId)
{
    QList<SupportChatRow> rows;
    rows.reserve(messages.size() + pending.size());
    for (const SupportMessage& m : messages) {
        SupportChatRow row;
        // The prefixes keep service ids and client ids apart, so equal ids from the two lists
        // cannot give one key. A message that moves from the outbox to the history therefore
        // changes its key and is replaced as a row.
        row.key = QStringLiteral("m:") + m.id;
        row.fromStaff = m.fromStaff;
        row.text = m.text;
        row.time = supportTimeOfDay(m.atMs);
        for (const SupportAttachment& a : m.attachments)
            row.files.append(fileEntry(a.id, a.kind, a.name, a.size, QString()));
        rows.append(std::move(row));
    }
    for (const OutboxMessage& m : pending) {
        SupportChatRow row;
        row.key = QStringLiteral("o:") + m.clientId;
        row.outbox = true;
        row.clientId = m.clientId;
        row.text = m.text;
        row.time = supportTimeOfDay(m.createdAtMs);
        // An outbox file gets an empty id and a local file URL, the reverse of a sent attachment,
        // which has an id and no local address.
        for (const OutboxFile& f : m.files)
            row.files.append(fileEntry(QString(), f.kind, f.name, f.size, QUrl::fromLocalFile(f.path).toString()));
        // A message without an entry passes `nullopt` on, which keeps unknown progress distinct
        // from a progress of 0.
        const auto known = progress.constFind(m.clientId);
        const SupportOutboxView view = supportOutboxView(
            m, sendingClientId == std::optional<QString>(m.clientId),
            known == progress.cend() ? std::nullopt : std::optional<double>(*known));
        row.status = statusName(view.status);
        row.statusText = view.statusText;
        row.note = view.note.value_or(QString());
        row.noteIsError = view.noteIsError;
        rows.append(std::move(row));
    }
    return rows;
}

SupportChatItems::SupportChatItems(QObject* parent)
    : QAbstractListModel(parent)
{
}

int SupportChatItems::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SupportChatItems::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const SupportChatRow& row = m_rows[index.row()];
    switch (role) {
    case KeyRole: return row.key;
    case OutboxRole: return row.outbox;
    case FromStaffRole: return row.fromStaff;
    case TextRole: return row.text;
    case TimeRole: return row.time;
    case FilesRole: return row.files;
    case StatusRole: return row.status;
    case StatusTextRole: return row.statusText;
    case NoteRole: return row.note;
    case NoteIsErrorRole: return row.noteIsError;
    case ClientIdRole: return row.clientId;
    default: return {};
    }
}

QHash<int, QByteArray> SupportChatItems::roleNames() const
{
    return {{KeyRole, "key"},           {OutboxRole, "outbox"},   {FromStaffRole, "fromStaff"},
            {TextRole, "text"},         {TimeRole, "time"},       {FilesRole, "files"},
            {StatusRole, "status"},     {StatusTextRole, "statusText"}, {NoteRole, "note"},
            {NoteIsErrorRole, "noteIsError"}, {ClientIdRole, "clientId"}};
}

// Only one block is replaced, even when a key survives inside it: going from a, b, c to x, b, y
// removes three rows and inserts three. Going from b, a to c, b, a matches a tail of two and
// inserts just c at row 0.
void SupportChatItems::update(const QList<SupportChatRow>& readingOrder)
{
    QList<SupportChatRow> next(readingOrder.crbegin(), readingOrder.crend());
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = next.size();
    // The rows that kept their key at the head and at the tail stay; what lies between them
    // is replaced.
    qsizetype head = 0;
    while (head < oldCount && head < newCount && m_rows[head].key == next[head].key)
        ++head;
    // The tail may use only rows the head did not take, so no row is counted twice and the block
    // sizes below cannot go negative. With repeated keys, a, a becoming a gives head 1, tail 0 and
    // one removal.
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && m_rows[oldCount - 1 - tail].key == next[newCount - 1 - tail].key)
        ++tail;

    auto announceChanged = [this](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QModelIndex at = index(int(i));
            emit dataChanged(at, at);
        }
    };
    // Differences are collected before the rows move, while old and new positions can still be
    // paired. Head rows have the same index in both lists; tail rows are noted by their new index,
    // since that is where they stand after the removal and insertion.
    QList<qsizetype> changedHead;
    for (qsizetype i = 0; i < head; ++i) {
        if (!(m_rows[i] == next[i]))
            changedHead.append(i);
    }
    QList<qsizetype> changedTail; // as indices of `next`
    for (qsizetype i = 0; i < tail; ++i) {
        if (!(m_rows[oldCount - 1 - i] == next[newCount - 1 - i]))
            changedTail.append(newCount - 1 - i);
    }

    const qsizetype removed = oldCount - head - tail;
    const qsizetype inserted = newCount - head - tail;
    // Qt requires the begin and end calls around the change itself, with an inclusive last row,
    // and an empty range is not valid, hence the guards.
    if (removed > 0) {
        beginRemoveRows({}, int(head), int(head + removed - 1));
        m_rows.remove(head, removed);
        endRemoveRows();
    }
    // The removal has closed the gap, so the new rows go in at `head`, directly before the kept
    // tail.
    if (inserted > 0) {
        beginInsertRows({}, int(head), int(head + inserted - 1));
        for (qsizetype i = 0; i < inserted; ++i)
            m_rows.insert(head + i, next[head + i]);
        endInsertRows();
    }
    // All contents are written before any change is announced, so a slot that reads other rows on
    // the first `dataChanged` already sees the final list.
    for (qsizetype i : std::as_const(changedHead))
        m_rows[i] = next[i];
    for (qsizetype i : std::as_const(changedTail))
        m_rows[i] = next[i];
    Q_ASSERT(m_rows == next);
    for (qsizetype i : std::as_const(changedHead))
        announceChanged(i, i + 1);
    for (qsizetype i : std::as_const(changedTail))
        announceChanged(i, i + 1);
}

} // namespace sq
