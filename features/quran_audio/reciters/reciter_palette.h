#pragma once

// The colours of the reciter views, taken from the current chrome each time they are asked
// (never cached): text, muted text, background, card, outline, the red and green tints
// (0xFFD44848 and 0xFF2E8B57 made readable on the card) and whether the theme is dark. In
// QML: the singleton ReciterPalette, which changes with the chrome.

#include "core/theme/mushaf_chrome.h"

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

struct ReciterPaletteColours
{
    QColor text;
    QColor muted;
    QColor background;
    QColor card;
    QColor outline;
    QColor red;
    QColor green;
    bool dark = false;
};

class ReciterPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor green READ green NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)

public:
    static constexpr QRgb kRed = 0xFFD44848;
    static constexpr QRgb kGreen = 0xFF2E8B57;

    static ReciterPaletteColours of(const MushafChrome& chrome);
    // Of the current chrome.
    static ReciterPaletteColours of();

    static ReciterPalette* create(QQmlEngine*, QJSEngine*);

    QColor text() const { return of().text; }
    QColor muted() const { return of().muted; }
    QColor background() const { return of().background; }
    QColor card() const { return of().card; }
    QColor outline() const { return of().outline; }
    QColor red() const { return of().red; }
    QColor green() const { return of().green; }
    bool dark() const { return of().dark; }

signals:
    void changed();

private:
    ReciterPalette();
};

} // namespace sq
