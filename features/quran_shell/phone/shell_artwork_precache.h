#pragma once

// Wraps the phone layout and loads the current reciter's artwork ahead of time, so the mini
// player shows the portrait without a wait: after the first frame, and whenever the reciter
// id changes to one not precached last, it asks for the portrait at 32 and at 22 logical
// pixels, one after the other without waiting for either. The same id again asks nothing.
// QML: ShellArtworkPrecache { reciterId: accessory.reciterId }.

#include <QtCore/QVariant>
#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class ShellArtworkPrecache : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant reciterId READ reciterId WRITE setReciterId NOTIFY reciterIdChanged)
    Q_PROPERTY(QString lastPrecached READ lastPrecached NOTIFY precached)
    Q_PROPERTY(int precacheCount READ precacheCount NOTIFY precached)

public:
    static constexpr double kLargeSize = 32;
    static constexpr double kSmallSize = 22;

    using Precache = std::function<void(QQuickItem* context, const QString& id, double logicalSize)>;

    explicit ShellArtworkPrecache(QQuickItem* parent = nullptr);
    ~ShellArtworkPrecache() override;

    // Tests: where the asks go (the recitation interface's precache by default).
    void setPrecache(Precache precache) { m_precache = std::move(precache); }

    QVariant reciterId() const { return m_reciterId; }
    void setReciterId(const QVariant& id);
    QString lastPrecached() const { return m_last; }
    int precacheCount() const { return m_count; }

    // Precaches the current id when it differs from the last one (also what the first frame
    // runs).
    void precacheNow();

signals:
    void reciterIdChanged();
    void precached();

protected:
    void componentComplete() override;

private:
    QVariant m_reciterId;
    QString m_last;
    bool m_ready = false;
    bool m_disposed = false;
    int m_count = 0;
    Precache m_precache;
};

} // namespace sq
