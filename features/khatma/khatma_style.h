#pragma once

// What the plan views take from C++ beside their states: the meaning colours before the
// chrome's tint, and the counted phrases they show themselves. In QML: the singleton
// KhatmaStyle.

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class KhatmaStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor green READ green CONSTANT)
    // The streak badge's flame and fill (orange 500), its text (orange 600), a late ward line
    // (orange 700).
    Q_PROPERTY(QColor streakOrange READ streakOrange CONSTANT)
    Q_PROPERTY(QColor streakText READ streakText CONSTANT)
    Q_PROPERTY(QColor behindOrange READ behindOrange CONSTANT)

public:
    using QObject::QObject;

    static QColor green();
    static QColor streakOrange() { return QColor::fromRgba(0xFFFF9800); }
    static QColor streakText() { return QColor::fromRgba(0xFFFB8C00); }
    static QColor behindOrange() { return QColor::fromRgba(0xFFF57C00); }

    Q_INVOKABLE QString daysLabel(int n) const;
    // The number in the user's digits.
    Q_INVOKABLE QString number(int n) const;
};

} // namespace sq
