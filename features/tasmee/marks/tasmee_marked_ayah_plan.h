#pragma once

// How an ayah with a sitting's flagged and missed words is drawn on the printed page. The
// page's words carry numbers from 1 while a sitting's flags are positions in the ayah's word
// list, where a sign standing alone ("۞") takes a position but is not printed as a word; the
// plan maps one onto the other and says how many printed words the page must hold for the
// two to agree (else the typed form is drawn). Flags outside the list are drawn nowhere.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <optional>

namespace sq {

class MushafChrome;

struct TasmeeMarkedAyahPlan
{
    // Per position of the word list: its printed number, or 0 for a sign with none.
    QList<int> printedNumbers;
    QHash<int, int> positionOfNumber;
    int expectedWordCount = 0;
    // A flag lies inside the word list.
    bool hasPlaces = false;
    // Printed number → the colour it is drawn in; numbers without a flag are absent.
    QHash<int, QColor> numberColours;

    std::optional<QColor> colourOf(int number) const;
};

TasmeeMarkedAyahPlan tasmeeMarkedAyahPlan(const QStringList& words, const QSet<int>& flagged,
                                          const QSet<int>& missed, const QColor& flagColour,
                                          const QColor& missedColour);

// The flag colour the history's callers pass, and the colour of a word that was not heard
// (violet: lighter on a dark chrome), each made readable on the chrome.
QColor tasmeeAlertColour(const MushafChrome& chrome);
QColor tasmeeMissedColour(const MushafChrome& chrome);

} // namespace sq
