/*
 * Keeps an area and a selected range of lines, and recalculates the tray's plan when either is
 * set. setArea and select store their values and call plan(), which turns line rects into room
 * inputs, copies the resulting dock or floating placement into the members and emits changed()
 * once. The page's lines and the planner both take their geometry from lineRect, so they agree.
 */
#include "features/quran/tray/ayah_tray_gallery.h"

#include "features/quran/tray/ayah_tray_layout.h"

#include <algorithm>
#include <vector>

namespace sq {

AyahTrayGallery::AyahTrayGallery(QObject* parent)
    : QObject(parent)
{
}

QString AyahTrayGallery::startSelection() const
{
    return qEnvironmentVariable("SQ_GALLERY_TRAY");
}

void AyahTrayGallery::setArea(QSizeF area)
{
    if (area == m_area)
        return;
    m_area = area;
    plan();
}

QRectF AyahTrayGallery::lineRect(int line) const
{
    const double pitch = (m_area.height() - 120) / kLineCount;
    return QRectF(28, 60 + line * pitch, m_area.width() - 56, pitch * 0.78);
}

QVariantList AyahTrayGallery::lines() const
{
    QVariantList out;
    for (int i = 0; i < kLineCount; ++i)
        out.append(lineRect(i));
    return out;
}

void AyahTrayGallery::select(int first, int last, int focus)
{
    // Each clamp relies on the one before, so the order must stay: select(10, 5, 20) becomes 10,
    // 10, 10.
    m_first = std::clamp(first, 0, kLineCount - 1);
    m_last = std::clamp(last, m_first, kLineCount - 1);
    m_focus = std::clamp(focus, m_first, m_last);
    plan();
}

void AyahTrayGallery::plan()
{
    // Nothing is selected yet, but the line rects depend on the area, so changed() is still due.
    if (m_first < 0) {
        emit changed();
        return;
    }
    std::vector<QRectF> ayahLines;
    for (int i = m_first; i <= m_last; ++i)
        ayahLines.push_back(lineRect(i));
    AyahTrayRoomInputs in;
    in.size = m_area;
    in.compact = true;
    in.lines = ayahLines;
    QRectF box = ayahLines.front();
    for (const QRectF& l : ayahLines)
        box = box.united(l);
    in.ayahBox = box.adjusted(-4, -4, 4, 4);
    // The focus takes in the next line, or the previous one at the ayah's end; a one-line ayah
    // pairs with itself.
    const int next = m_focus < m_last ? m_focus + 1 : std::max(m_first, m_focus - 1);
    in.focus = lineRect(m_focus).united(lineRect(next)).adjusted(-4, -4, 4, 4);
    const QRectF tapped = lineRect(m_focus);
    in.anchor = QRectF(tapped.center().x() - 24, tapped.top(), 48, tapped.height());

    const AyahTrayRoom room = resolveAyahTrayRoom(in);
    const AyahTrayPhoneMetrics metrics = ayahTrayPhoneMetrics(m_area, {});
    const double w = m_area.width();
    if (room.dock) {
        m_docked = true;
        m_shift = room.dock->shift;
        m_bandBottom = room.dock->bandBottom;
        m_rail = QRectF(12, room.dock->railTop, w - 24, metrics.railHeight);
        m_detail = QRectF(12, room.dock->detailTop, w - 24, room.dock->detailHeight);
    } else {
        m_docked = false;
        m_shift = 0;
        m_bandBottom = m_area.height();
        const QRectF beside = *room.beside;
        AyahTrayPlacementInputs p;
        p.detailGap = metrics.detailGap;
        p.detailMaxHeight = metrics.detailMaxHeight;
        p.detailHeight = metrics.detailHeight;
        p.railGap = metrics.railGap;
        p.railHeight = metrics.railHeight;
        // The same margin of 24 that frameAyahBox adds, cut to the area.
        const QRectF anchor = beside.adjusted(0, -24, 0, 24).intersected(QRectF(0, 0, w, m_area.height()));
        const AyahTrayPlacement placed = resolveAyahTrayPlacement(anchor, {}, m_area, p);
        m_rail = QRectF(12, placed.railTop, w - 24, metrics.railHeight);
        m_detail = QRectF(12, placed.detailTop, w - 24, placed.detailHeight);
    }
    emit changed();
}

} // namespace sq
