/*
 * Turns the placement record into its stored bytes and back, and adjusts it for saving and for
 * restoring. The order of use matters: forRestoring() looks only at the show command, so a window
 * minimised from maximised starts maximised only if forSaving() has first changed its command from
 * 2 to 3.
 */
#include "core/main_window/window_placement_record.h"

#include <QtCore/QtEndian>

#include <array>

namespace sq {

namespace {

constexpr int kFields = WindowPlacementRecord::kSize / 4;

// The order here is the stored order and must agree with the indexes in decode(): field i lies at
// byte 4 * i, so normalLeft, field 7, starts at byte 28. The casts to unsigned keep the bits of
// negative coordinates.
std::array<quint32, kFields> fieldsOf(const WindowPlacementRecord& r)
{
    return {r.length,
            r.flags,
            r.showCmd,
            quint32(r.minX),
            quint32(r.minY),
            quint32(r.maxX),
            quint32(r.maxY),
            quint32(r.normalLeft),
            quint32(r.normalTop),
            quint32(r.normalRight),
            quint32(r.normalBottom)};
}

} // namespace

QByteArray WindowPlacementRecord::encode() const
{
    QByteArray bytes(kSize, '\0');
    const std::array<quint32, kFields> fields = fieldsOf(*this);
    for (int i = 0; i < kFields; ++i)
        qToLittleEndian<quint32>(fields[i], bytes.data() + 4 * i);
    return bytes;
}

std::optional<WindowPlacementRecord> WindowPlacementRecord::decode(const QByteArray& bytes)
{
    // The size is checked before any field is read, as `at` does no bounds check of its own.
    if (bytes.size() != kSize)
        return std::nullopt;
    auto at = [&](int i) { return qFromLittleEndian<quint32>(bytes.constData() + 4 * i); };
    WindowPlacementRecord r;
    r.length = at(0);
    if (r.length != quint32(kSize))
        return std::nullopt;
    r.flags = at(1);
    r.showCmd = at(2);
    r.minX = qint32(at(3));
    r.minY = qint32(at(4));
    r.maxX = qint32(at(5));
    r.maxY = qint32(at(6));
    r.normalLeft = qint32(at(7));
    r.normalTop = qint32(at(8));
    r.normalRight = qint32(at(9));
    r.normalBottom = qint32(at(10));
    return r;
}

WindowPlacementRecord WindowPlacementRecord::forSaving() const
{
    WindowPlacementRecord saved = *this;
    if (showCmd == kShowMinimized || showCmd == kMinimize)
        saved.showCmd = (flags & kRestoreToMaximized) ? kShowMaximized : kShowNormal;
    return saved;
}

WindowPlacementRecord::Restore WindowPlacementRecord::forRestoring() const
{
    Restore restore;
    restore.startMaximized = showCmd == kShowMaximized;
    restore.record = *this;
    restore.record.flags = 0;
    restore.record.showCmd = 0;
    return restore;
}

void WindowPlacementRecord::setNormalRect(const QRect& rect)
{
    // Width and height are added because QRect::right() and bottom() name the last pixel, one less
    // than what is stored.
    normalLeft = rect.left();
    normalTop = rect.top();
    normalRight = rect.left() + rect.width();
    normalBottom = rect.top() + rect.height();
}

} // namespace sq
