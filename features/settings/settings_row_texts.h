#pragma once

#include <QtCore/QString>

namespace sq {

// The texts and enablement rules of the settings rows that depend on other settings: pure
// functions of the values they read, so a table reaches every case.
struct SettingsRowTexts
{
    // The OLED row: enabled while the application's theme or the page palette is dark.
    static bool oledEnabled(bool appDark, bool paletteDark);
    static QString oledSubtitle(bool appDark, bool paletteDark);
    // The page-fold row says where the line lies, which depends on the gold edge.
    static QString pageFoldSubtitle(bool goldEdge);
    static QString keepAwakeSubtitle(bool on);
    static QString easternNumeralsSubtitle(bool on);
    // The scale in whole percent ("108"), through the numerals formatter.
    static QString scalePercent(double scale, bool eastern);
    // The study text size row: the percentage, "٪ · " and what the size applies to.
    static QString studyTextSizeSubtitle(double scale, bool eastern);
    // The Hijri row: the calendar sentence at 0, else the correction.
    static QString hijriSubtitle(int correction);
    // The large title: English only for the English interface.
    static QString largeTitle(bool english);
};

} // namespace sq
