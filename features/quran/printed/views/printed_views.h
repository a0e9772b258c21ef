#pragma once

// The printed views' rules for QML: word colours kept legible, the phrase lookup behind
// printedPhraseOr and the chrome colours the
// roundel reads. QML: the PrintedViews singleton.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class PrintedViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QColor legibleOn(const QColor& colour, const QColor& background, bool dark);
    // Positions of the phrase's first occurrence in the ayah text, words compared through the
    // light study-word folding.
    Q_INVOKABLE static QList<int> phrasePositions(const QString& text, const QString& phrase);
    // [ayah, word] in the edition's numbering for a word the corpus addresses in the Hafs
    // numbering; empty when the two numberings do not map the ayah one to one.
    Q_INVOKABLE static QList<int> mushafWordForHafs(int surah, int hafsAyah, int word);
    // The chrome's surface, accent and content-on-accent colours, read now without listening.
    Q_INVOKABLE static QColor chromeSurface();
    Q_INVOKABLE static QColor chromeAccent();
    Q_INVOKABLE static QColor chromeOnAccent();

    // The word outline around a box of width × height at the origin, and its corner radius.
    Q_INVOKABLE static QRectF outlineRect(double width, double height, double size);
    Q_INVOKABLE static double outlineRadius(double size);
    Q_INVOKABLE static double concealedRadius(double barHeight);
    // A concealed word's bar when no colour is given: the ink, faint.
    Q_INVOKABLE static QColor concealDefault(const QColor& ink, bool dark);
    // The strip's scroll offset that centres a box, clamped to the scroll extent.
    Q_INVOKABLE static double centredOffset(double viewport, double content, double boxStart, double boxWidth);
    // The feedback of a tap on a chip or word, and of the speaker.
    Q_INVOKABLE static void selectionClick();
    Q_INVOKABLE static void lightImpact();
    // Test mode: the ayah shows its fallback as if it had no printed words.
    Q_INVOKABLE static void setUnprintableForTesting(int surah, int ayah, bool unprintable);
    // Test mode: word boxes stay empty, as before the ink arrives.
    Q_INVOKABLE static void setInkWithheldForTesting(bool withheld);
};

} // namespace sq
