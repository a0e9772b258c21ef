#pragma once

// The page ticker's preview: while the ticker points at another page, the header of that page
// (the one known already, else asked for, answers for an earlier preview dropped) and, 140 ms
// after the last move, that page's art warmed alone. The screen state composes one; the
// bottom bar binds `previewPage` in and `chrome` out. UI thread only.

#include "core/async/clock.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class ReaderTickerPreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    // The page the ticker points at, or null.
    Q_PROPERTY(QVariant previewPage READ previewPageValue WRITE setPreviewPageValue NOTIFY previewPageChanged)
    // Its MushafPageChrome, or null while none is known.
    Q_PROPERTY(QVariant chrome READ chromeValue NOTIFY chromeChanged)

public:
    static constexpr qint64 kWarmDelayMs = 140;

    // Every port may be empty: none known, nothing asked, nothing warmed.
    struct Ports
    {
        Clock* clock = nullptr;
        std::function<bool()> mounted;
        std::function<std::optional<MushafPageChrome>(int page)> peek;
        std::function<QFuture<MushafPageChrome>(int page)> resolve;
        // Precaches the page's art, radius 0.
        std::function<void(int page)> warm;
    };

    explicit ReaderTickerPreview(Ports ports, QObject* parent = nullptr);

    std::optional<int> previewPage() const { return m_page; }
    QVariant previewPageValue() const { return m_page ? QVariant(*m_page) : QVariant(); }
    void setPreviewPage(std::optional<int> page);
    void setPreviewPageValue(const QVariant& page);
    const std::optional<MushafPageChrome>& chrome() const { return m_chrome; }
    QVariant chromeValue() const { return m_chrome ? QVariant::fromValue(*m_chrome) : QVariant(); }
    quint64 requests() const { return m_request; }
    bool warmPending() const { return m_warmTimer.isActive(); }
    // Tear-down: the warm-up goes, answers still on their way are dropped.
    void dispose();

signals:
    void previewPageChanged();
    void chromeChanged();

private:
    bool isMounted() const { return !m_disposed && (!m_ports.mounted || m_ports.mounted()); }
    void setChrome(std::optional<MushafPageChrome> chrome);
    void sync();

    Ports m_ports;
    Clock& m_clock;
    std::optional<int> m_page;
    std::optional<MushafPageChrome> m_chrome;
    quint64 m_request = 0;
    TimerHandle m_warmTimer;
    bool m_disposed = false;
};

} // namespace sq
