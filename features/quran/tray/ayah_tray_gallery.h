#pragma once

// The tray's test screen (SQ_GALLERY=tray): a page of printed lines on which an ayah is
// selected low or high, planned with resolveAyahTrayRoom, and a stand-in card shown in the
// sheet switch: docked with the page shifted for a low ayah, floating beside a high one.

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QSizeF>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class AyahTrayGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF area READ area WRITE setArea NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(int firstLine READ firstLine NOTIFY changed)
    Q_PROPERTY(int lastLine READ lastLine NOTIFY changed)
    Q_PROPERTY(bool docked READ docked NOTIFY changed)
    Q_PROPERTY(double shift READ shift NOTIFY changed)
    Q_PROPERTY(QRectF rail READ rail NOTIFY changed)
    Q_PROPERTY(QRectF detail READ detail NOTIFY changed)
    Q_PROPERTY(double bandBottom READ bandBottom NOTIFY changed)
    // "low" or "high": the ayah SQ_GALLERY_TRAY selects when the screen opens.
    Q_PROPERTY(QString startSelection READ startSelection CONSTANT)

public:
    static constexpr int kLineCount = 15;
    explicit AyahTrayGallery(QObject* parent = nullptr);

    QSizeF area() const { return m_area; }
    void setArea(QSizeF area);
    QVariantList lines() const;
    int firstLine() const { return m_first; }
    int lastLine() const { return m_last; }
    bool docked() const { return m_docked; }
    double shift() const { return m_shift; }
    QRectF rail() const { return m_rail; }
    QRectF detail() const { return m_detail; }
    double bandBottom() const { return m_bandBottom; }
    QString startSelection() const;

    // Selects the ayah on lines first..last (0-based), tapped on `focus`, and plans the tray.
    Q_INVOKABLE void select(int first, int last, int focus);
    Q_INVOKABLE QRectF lineRect(int line) const;

signals:
    void changed();

private:
    void plan();

    QSizeF m_area{500, 900};
    int m_first = -1, m_last = -1, m_focus = -1;
    bool m_docked = false;
    double m_shift = 0;
    double m_bandBottom = 0;
    QRectF m_rail, m_detail;
};

} // namespace sq
