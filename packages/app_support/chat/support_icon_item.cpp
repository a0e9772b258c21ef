/*
 * Draws the named line icons with QPainter. A name arrives through setName, or from setGlyph,
 * which first translates a button glyph with supportGlyphIconName; a changed name or colour is
 * stored, announced and followed by update(). paint() then fits a square grid into the item and
 * picks the branch that matches the stored name. The strings in names() and in those branches are
 * separate copies, so a new or renamed icon needs both changed.
 */
#include "packages/app_support/chat/support_icon_item.h"

#include "packages/app_support/chat/support_glyph.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace sq {

SupportIconItem::SupportIconItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(18, 18);
}

QStringList SupportIconItem::names()
{
    return {QStringLiteral("info"),    QStringLiteral("attach"), QStringLiteral("gallery"), QStringLiteral("camera"),
            QStringLiteral("file"),    QStringLiteral("send"),   QStringLiteral("mic"),     QStringLiteral("stop"),
            QStringLiteral("close"),   QStringLiteral("image"),  QStringLiteral("video"),   QStringLiteral("audio"),
            QStringLiteral("voice"),   QStringLiteral("document"), QStringLiteral("clock"), QStringLiteral("conversation"),
            QStringLiteral("play"),    QStringLiteral("pause")};
}

void SupportIconItem::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    // A painted item keeps its last picture until update() asks for another paint, so without this
    // the old icon would stay.
    update();
}

void SupportIconItem::setGlyph(int glyph)
{
    if (glyph == m_glyph)
        return;
    // Stored before the signal goes out, so a handler of nameChanged reads the new glyph. The
    // range test then admits 0 to 8: 5 gives "send", while -1 keeps the current name and only
    // announces the property.
    m_glyph = glyph;
    if (glyph >= SupportGlyph::Info && glyph <= SupportGlyph::Close)
        setName(supportGlyphIconName(SupportGlyph(glyph)));
    else
        emit nameChanged();
}

void SupportIconItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void SupportIconItem::paint(QPainter* p)
{
    // The shorter side sets the scale and the rest becomes margin: a 30 by 18 item gives side 18,
    // an offset of (6, 0) and a scale of 0.75.
    const double side = std::min(width(), height());
    if (side <= 0 || m_name.isEmpty())
        return;
    p->setRenderHint(QPainter::Antialiasing);
    // Every icon is drawn on a 24-unit grid centred in the item.
    p->translate((width() - side) / 2, (height() - side) / 2);
    // Scaling comes after the translation, so the offset stays in item units. The pen scales as
    // well: 2 units wide is 1.5 at the implicit size of 18.
    p->scale(side / 24.0, side / 24.0);
    QPen pen(m_color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    // Shapes are outlines unless a branch sets the brush; one icon is drawn per call, so no branch
    // restores it.
    p->setBrush(Qt::NoBrush);
    const QString& n = m_name;

    if (n == u"info") {
        p->drawEllipse(QRectF(3, 3, 18, 18));
        p->drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p->setBrush(m_color);
        // With the pen on, its half width would grow the dot's radius from 1.3 to 2.3.
        p->setPen(Qt::NoPen);
        p->drawEllipse(QPointF(12, 7.8), 1.3, 1.3);
    } else if (n == u"attach") {
        p->drawLine(QPointF(12, 5), QPointF(12, 19));
        p->drawLine(QPointF(5, 12), QPointF(19, 12));
    } else if (n == u"gallery" || n == u"image") {
        if (n == u"gallery")
            p->drawRoundedRect(QRectF(6, 2.5, 15.5, 13), 2, 2);
        // The hills and the sun are placed relative to this frame, so both names share the
        // drawing. For "image" the first peak falls at (9.84, 12).
        const QRectF frame = n == u"gallery" ? QRectF(2.5, 6.5, 15.5, 15) : QRectF(3, 4, 18, 16);
        p->drawRoundedRect(frame, 2, 2);
        QPainterPath hill;
        hill.moveTo(frame.left() + 1.5, frame.bottom() - 2);
        hill.lineTo(frame.left() + frame.width() * 0.38, frame.top() + frame.height() * 0.5);
        hill.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.72);
        hill.lineTo(frame.left() + frame.width() * 0.74, frame.top() + frame.height() * 0.6);
        hill.lineTo(frame.right() - 1.5, frame.bottom() - 2);
        p->drawPath(hill);
        p->drawEllipse(QPointF(frame.right() - frame.width() * 0.28, frame.top() + frame.height() * 0.3), 1.4, 1.4);
    } else if (n == u"camera") {
        p->drawRoundedRect(QRectF(2.5, 7, 19, 13), 2.5, 2.5);
        p->drawLine(QPointF(8.5, 7), QPointF(10, 4.5));
        p->drawLine(QPointF(10, 4.5), QPointF(14, 4.5));
        p->drawLine(QPointF(14, 4.5), QPointF(15.5, 7));
        p->drawEllipse(QPointF(12, 13.5), 3.6, 3.6);
    } else if (n == u"file") {
        QPainterPath clip;
        clip.moveTo(16.5, 7);
        clip.lineTo(9.5, 14);
        // arcTo counts degrees counter-clockwise from three o'clock and joins the current point to
        // the arc's start with a line, so the clip stays one stroke. Each bend is a half turn; the
        // last has a negative sweep and runs clockwise.
        clip.arcTo(QRectF(7.4, 11.9, 4.2, 4.2), 225, 180);
        clip.lineTo(18, 7.5);
        clip.arcTo(QRectF(14, 3.5, 7, 7), 45, 180);
        clip.lineTo(5.5, 15.5);
        clip.arcTo(QRectF(3.5, 12.5, 9, 9), 225, -180);
        clip.lineTo(19.5, 11.5);
        p->drawPath(clip);
    } else if (n == u"send") {
        p->drawLine(QPointF(12, 19.5), QPointF(12, 4.5));
        p->drawLine(QPointF(6, 10.5), QPointF(12, 4.5));
        p->drawLine(QPointF(18, 10.5), QPointF(12, 4.5));
    } else if (n == u"mic" || n == u"voice") {
        p->drawRoundedRect(QRectF(9, 2.5, 6, 11), 3, 3);
        QPainterPath cup;
        cup.moveTo(5.5, 10.5);
        // The arc starts at (5.5, 10.5), where moveTo left off, and passes through the bottom at
        // (12, 17), where the stand begins.
        cup.arcTo(QRectF(5.5, 4, 13, 13), 180, 180);
        p->drawPath(cup);
        p->drawLine(QPointF(12, 17), QPointF(12, 21));
        p->drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
    } else if (n == u"stop") {
        p->setBrush(m_color);
        // The stroke adds one unit on each side, so the filled square spans 5 to 19.
        p->drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
    } else if (n == u"close") {
        p->drawLine(QPointF(6, 6), QPointF(18, 18));
        p->drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (n == u"video") {
        p->drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        // Three short bars per side join the frame to the inner rails at 6 and 18, making the
        // film's perforations.
        for (double y : {7.5, 12.0, 16.5}) {
            p->drawLine(QPointF(3, y), QPointF(6, y));
            p->drawLine(QPointF(18, y), QPointF(21, y));
        }
        p->drawLine(QPointF(6, 4), QPointF(6, 20));
        p->drawLine(QPointF(18, 4), QPointF(18, 20));
    } else if (n == u"audio") {
        p->drawLine(QPointF(9.5, 17.5), QPointF(9.5, 4.5));
        p->drawLine(QPointF(9.5, 4.5), QPointF(19, 3));
        p->drawLine(QPointF(19, 3), QPointF(19, 15.5));
        p->setBrush(m_color);
        // Each head's right edge meets its stem: 7 + 2.6 is 9.6, beside the stem at 9.5.
        p->drawEllipse(QPointF(7, 17.5), 2.6, 2.2);
        p->drawEllipse(QPointF(16.5, 15.5), 2.6, 2.2);
    } else if (n == u"document") {
        QPainterPath page;
        page.moveTo(14, 2.5);
        page.lineTo(6, 2.5);
        page.quadTo(4.5, 2.5, 4.5, 4);
        page.lineTo(4.5, 20);
        page.quadTo(4.5, 21.5, 6, 21.5);
        page.lineTo(18, 21.5);
        page.quadTo(19.5, 21.5, 19.5, 20);
        page.lineTo(19.5, 8);
        // Closing the path draws the slanted corner from (19.5, 8) back to (14, 2.5); the next two
        // lines add the fold.
        page.closeSubpath();
        p->drawPath(page);
        p->drawLine(QPointF(14, 2.5), QPointF(14, 8));
        p->drawLine(QPointF(14, 8), QPointF(19.5, 8));
        p->drawLine(QPointF(8, 13), QPointF(16, 13));
        p->drawLine(QPointF(8, 17), QPointF(16, 17));
    } else if (n == u"play") {
        p->setBrush(m_color);
        QPainterPath mark;
        mark.moveTo(7.5, 4.5);
        mark.lineTo(19, 12);
        mark.lineTo(7.5, 19.5);
        mark.closeSubpath();
        p->drawPath(mark);
    } else if (n == u"pause") {
        p->setBrush(m_color);
        p->drawRoundedRect(QRectF(6.5, 4.5, 3.5, 15), 1, 1);
        p->drawRoundedRect(QRectF(14, 4.5, 3.5, 15), 1, 1);
    } else if (n == u"clock") {
        p->drawEllipse(QRectF(3, 3, 18, 18));
        p->drawLine(QPointF(12, 7), QPointF(12, 12));
        p->drawLine(QPointF(12, 12), QPointF(15.5, 14));
    } else if (n == u"conversation") {
        QPainterPath back;
        back.addRoundedRect(QRectF(2.5, 3, 13, 10), 3, 3);
        // The tail is a separate open stroke whose ends rest on the bubble's bottom edge, at y 13
        // here and 18 for the front one.
        back.moveTo(5.5, 13);
        back.lineTo(4.5, 16);
        back.lineTo(8.5, 13);
        p->drawPath(back);
        QPainterPath front;
        front.addRoundedRect(QRectF(9, 9, 12.5, 9), 3, 3);
        front.moveTo(18, 18);
        front.lineTo(19.5, 21);
        front.lineTo(15, 18);
        p->drawPath(front);
    }
}

} // namespace sq
