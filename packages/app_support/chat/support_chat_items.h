#pragma once

// The bubbles of the support chat as a list model: one per thread message (oldest first),
// then one per outbox message in queue order, each with what its bubble shows already worked
// out (time, files, state element, note). The model holds them newest first, for a list that
// is laid out from the bottom. An update keeps the rows that stayed, so a new message or a
// progress step touches only the bubbles that changed.

#include "packages/app_support/support_models.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QVariantList>

#include <optional>

namespace sq {

struct SupportChatRow
{
    QString key; // "m:" and the message id, or "o:" and the outbox client id
    bool outbox = false;
    bool fromStaff = false;
    QString text;
    QString time;
    // One map per file: id (a sent attachment's; empty for an outbox file), kind, title,
    // size (the label), image (shown as a picture), local (an outbox file's address).
    QVariantList files;
    QString status; // "", or "failed", "stalled", "waiting", "uploading"
    QString statusText;
    QString note;
    bool noteIsError = false;
    QString clientId;

    bool operator==(const SupportChatRow&) const = default;
};

// The rows in reading order (oldest first): the thread, then the outbox with the progress of
// each message and the one being sent now.
QList<SupportChatRow> supportChatRows(const QList<SupportMessage>& messages, const QList<OutboxMessage>& pending,
                                      const QHash<QString, double>& progress,
                                      const std::optional<QString>& sendingClientId);

class SupportChatItems : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        OutboxRole,
        FromStaffRole,
        TextRole,
        TimeRole,
        FilesRole,
        StatusRole,
        StatusTextRole,
        NoteRole,
        NoteIsErrorRole,
        ClientIdRole,
    };

    explicit SupportChatItems(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the rows in reading order; rows whose key stayed in place are kept and only
    // announced when they changed.
    void update(const QList<SupportChatRow>& readingOrder);
    // Newest first, as the model holds them.
    const QList<SupportChatRow>& rows() const { return m_rows; }

private:
    QList<SupportChatRow> m_rows;
};

} // namespace sq
