#pragma once

// The rules of the cards' shared chrome: the head row (its padding, what it shows in compact,
// full and part form), the font stepper's ends, the copy button's blank text, the first
// card's head and the line under it. The card kit's views lay out what these answer.

#include <QtCore/QMarginsF>
#include <QtCore/QString>

namespace sq {

struct AyahTrayHeaderAsk
{
    bool compact = true;
    bool partMode = false;      // a merged card builds one of its members
    bool hasSubtitle = false;
    bool showFontStepper = false;
    bool hasExpand = false;
    bool hasTrailing = false;
};

struct AyahTrayHeaderLayout
{
    bool shown = true;
    bool iconAndTitle = true;
    bool subtitle = false;
    // Left: the start side (the right edge in the tray's right-to-left rows).
    QMarginsF padding;
    bool stepper = false;
    double stepperGap = 0;        // after the stepper
    bool expandHeadButton = false; // the round head button
    bool expandIconButton = false; // the small icon button, "فتح العرض الكامل"
    double expandGap = 0;         // after the icon button
    bool trailing = false;
    bool flexibleSpace = false;   // part form: the trailing view first, then a space
};

AyahTrayHeaderLayout ayahTrayHeaderLayout(const AyahTrayHeaderAsk& ask);

// The font stepper: the steps of the study text scale run from 0.86 to 1.5.
bool trayFontStepperCanIncrease(double scale);
bool trayFontStepperCanDecrease(double scale);

// Control colours: the accent at these alphas for the fill and the content.
struct AyahTrayControlAlphas
{
    double fill = 0.1;
    double content = 1;
};
AyahTrayControlAlphas ayahTrayControlAlphas(bool enabled);

// The copy button shows nothing for a text that is empty or only white space.
bool ayahTrayCopyShown(const QString& text);

// The line under the first card's head: shown with a Hafs number line or hidden lines.
bool ayahTraySubtitleRowShown(const QString& hafsLine, bool hasHiddenLines);

// Where the tray's (Qalun) ayah stands in the Hafs count, for that row: "الآية 6 · 6 و7 في
// مصحف حفص", "… · جزء من الآية 7 في مصحف حفص" for a Hafs ayah split over several, "… · 2 في
// مصحف حفص" for another number; empty when the numbers agree or the ayah covers none. The
// whole line in the numerals setting's digits, or in the digits asked for.
QString trayHafsNumberLine(int surah, int ayah);
QString trayHafsNumberLine(int surah, int ayah, bool eastern);

// The hidden-lines chip: the lines below the lower edge first, else those above; nothing
// when that count is 0. `phrase` is the counted lines and " من الآية"; `spoken` adds the side.
struct AyahTrayHiddenLinesChip
{
    bool shown = false;
    bool down = false; // the lines lie below (the arrow points down; a tap reveals +1)
    QString phrase;
    QString spoken;
};
AyahTrayHiddenLinesChip ayahTrayHiddenLinesChip(int above, int below);

} // namespace sq
