#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QtGlobal>

#include <optional>

namespace sq {

// The window's remembered placement: the system's 44-byte placement record, little-endian, as
// it is kept between runs ("WindowPlacement"). The portable path keeps the same bytes so one
// format serves both.
struct WindowPlacementRecord
{
    static constexpr int kSize = 44;
    static constexpr quint32 kRestoreToMaximized = 2; // flags bit
    static constexpr quint32 kShowNormal = 1;
    static constexpr quint32 kShowMinimized = 2;
    static constexpr quint32 kShowMaximized = 3;
    static constexpr quint32 kMinimize = 6;

    quint32 length = kSize;
    quint32 flags = 0;
    quint32 showCmd = kShowNormal;
    qint32 minX = 0;
    qint32 minY = 0;
    qint32 maxX = 0;
    qint32 maxY = 0;
    // The restored (normal) rectangle; right and bottom one past the last pixel.
    qint32 normalLeft = 0;
    qint32 normalTop = 0;
    qint32 normalRight = 0;
    qint32 normalBottom = 0;

    QByteArray encode() const;
    // None unless the value is exactly 44 bytes and says so in its length field.
    static std::optional<WindowPlacementRecord> decode(const QByteArray& bytes);

    // The record as it is written: a minimised window is remembered as the state it would
    // restore to, so the next start never opens minimised.
    WindowPlacementRecord forSaving() const;

    struct Restore;
    // The record as it is applied to the hidden window: flags and show command cleared, so
    // applying it neither shows nor activates the window; the first show decides maximised.
    Restore forRestoring() const;

    QRect normalRect() const { return QRect(normalLeft, normalTop, normalRight - normalLeft, normalBottom - normalTop); }
    void setNormalRect(const QRect& rect);

    bool operator==(const WindowPlacementRecord&) const = default;
};

struct WindowPlacementRecord::Restore
{
    WindowPlacementRecord record;
    bool startMaximized = false;
};

} // namespace sq
