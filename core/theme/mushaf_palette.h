#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// One colour set of the mushaf: the page art is recoloured in its layer colours and the
// interface chrome is derived from it. An immutable value; colours are 0xAARRGGBB.
class MushafPalette
{
    Q_GADGET
    QML_VALUE_TYPE(mushafPalette)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QColor paper READ paperColor CONSTANT)
    Q_PROPERTY(QColor ink READ inkColor CONSTANT)
    Q_PROPERTY(QColor gold READ goldColor CONSTANT)
    Q_PROPERTY(QColor ornament READ ornamentColor CONSTANT)
    Q_PROPERTY(QColor green READ greenColor CONSTANT)
    Q_PROPERTY(QColor frameInk READ frameInkColor CONSTANT)
    Q_PROPERTY(QColor accent READ accentColorValue CONSTANT)
    Q_PROPERTY(bool isDark READ isDark CONSTANT)

public:
    // An empty palette (no id, all black); only for containers and QML defaults.
    MushafPalette() = default;
    MushafPalette(QString id, QString label, QRgb paper, QRgb ink, QRgb gold, QRgb ornament,
                  QRgb green, std::optional<QRgb> frame, std::optional<QRgb> accent, bool isDark);

    const QString& id() const { return m_id; }
    const QString& label() const { return m_label; }
    QRgb paper() const { return m_paper; }
    QRgb ink() const { return m_ink; }
    QRgb gold() const { return m_gold; }
    QRgb ornament() const { return m_ornament; }
    QRgb green() const { return m_green; }
    std::optional<QRgb> frame() const { return m_frame; }
    std::optional<QRgb> accent() const { return m_accent; }
    bool isDark() const { return m_isDark; }
    bool isNull() const { return m_id.isEmpty(); }

    // The frame art colour: the explicit frame, else green moved toward the ink (40 % on a
    // dark palette, 25 % on a light one).
    QRgb frameInk() const;
    // The explicit accent, else gold.
    QRgb accentColor() const { return m_accent.value_or(m_gold); }

    // The black-background variant: itself when the paper is already opaque black, else a
    // palette with id + "__oled", black paper, and a black ornament where it matched the paper.
    MushafPalette onBlack() const;

    // The label takes no part: two palettes that draw alike are equal.
    friend bool operator==(const MushafPalette& a, const MushafPalette& b);
    friend bool operator!=(const MushafPalette& a, const MushafPalette& b) { return !(a == b); }

private:
    QColor paperColor() const { return QColor::fromRgba(m_paper); }
    QColor inkColor() const { return QColor::fromRgba(m_ink); }
    QColor goldColor() const { return QColor::fromRgba(m_gold); }
    QColor ornamentColor() const { return QColor::fromRgba(m_ornament); }
    QColor greenColor() const { return QColor::fromRgba(m_green); }
    QColor frameInkColor() const { return QColor::fromRgba(frameInk()); }
    QColor accentColorValue() const { return QColor::fromRgba(accentColor()); }

    QString m_id;
    QString m_label;
    QRgb m_paper = 0xFF000000;
    QRgb m_ink = 0xFF000000;
    QRgb m_gold = 0xFF000000;
    QRgb m_ornament = 0xFF000000;
    QRgb m_green = 0xFF000000;
    std::optional<QRgb> m_frame;
    std::optional<QRgb> m_accent;
    bool m_isDark = false;
};

size_t qHash(const MushafPalette& palette, size_t seed = 0);

// Per-channel linear interpolation of two ARGB colours, alpha included, rounded to 8 bits.
QRgb lerpArgb(QRgb a, QRgb b, double t);

} // namespace sq

Q_DECLARE_METATYPE(sq::MushafPalette)
