#pragma once

// The progress overlay of one export: over the whole window, on the kit's window layer, a
// black 42 % scrim that takes every pointer and a panel with an accent ring and the message.
// It is shown, updated and dismissed; a new export makes a new one. UI thread only.

#include "features/quran/share/share_theme.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

class ExportProgressOverlay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by readerExportProgress")
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(sq::ShareStudioTheme theme READ theme CONSTANT)

public:
    ExportProgressOverlay(QQuickItem* context, ShareStudioTheme theme, QObject* parent = nullptr);
    ~ExportProgressOverlay() override;

    // Sets the message; the first call inserts the overlay (a context without a window shows
    // nothing), later ones only change the text.
    Q_INVOKABLE void show(const QString& message);
    Q_INVOKABLE void update(const QString& message);
    // Removes the overlay if shown and releases the message; the overlay is not used again.
    Q_INVOKABLE void dismiss();

    QString message() const { return m_message; }
    const ShareStudioTheme& theme() const { return m_theme; }
    // The overlay's view while shown, else null.
    Q_INVOKABLE QQuickItem* entry() const { return m_entry; }

signals:
    void messageChanged();

private:
    void setMessage(const QString& message);

    QPointer<QQuickItem> m_context;
    ShareStudioTheme m_theme;
    QPointer<QQuickItem> m_entry;
    QString m_message;
};

// An overlay for the context in a fresh reader share theme; its message starts empty.
std::unique_ptr<ExportProgressOverlay> readerExportProgress(QQuickItem* context);

} // namespace sq
