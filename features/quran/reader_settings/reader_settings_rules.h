#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// The reader settings sheet's rules.
//
// Ayah repeat: the segments 0, 2, 3, 5, 10 and −1 (endless). A stored count selects "لا" for 0,
// "∞" for −1, else the first of 2, 3, 5, 10 that is at least the count (10 past it); the
// stored value changes only when a segment is chosen.
const QList<int>& readerRepeatSegments();
int readerRepeatSegmentIndex(int count);
QStringList readerRepeatSegmentLabels();
QString readerRepeatSubtitle(int count);

// Recitation speed: the segments 0.75 to 2.0 by 0.25. A stored speed selects the first segment
// within 0.01 of it, else the segment of 1.0.
const QList<double>& readerSpeedSegments();
int readerSpeedSegmentIndex(double speed);
QStringList readerSpeedSegmentLabels();
QString readerSpeedSubtitle(double speed);

// The theme picker: the segment of a theme mode ("light", "dark", "system"; an unknown mode
// the first), and the one-time reveal of the selected chip (chips 76 apart).
int themeModeSegmentIndex(const QString& mode);

struct ThemeChipReveal
{
    // The index to remember as revealed (none: keep the old one).
    std::optional<int> remember;
    // The offset to jump to (none: do not move).
    std::optional<double> jumpTo;
};
ThemeChipReveal revealThemeChip(int selected, std::optional<int> lastRevealed, bool attached, double maxOffset,
                                double currentOffset);

// For the views. In QML: the singleton ReaderSettingsRules.
class ReaderSettingsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantList repeatSegments();
    Q_INVOKABLE static int repeatSegmentIndex(int count) { return readerRepeatSegmentIndex(count); }
    Q_INVOKABLE static QStringList repeatSegmentLabels() { return readerRepeatSegmentLabels(); }
    Q_INVOKABLE static QString repeatSubtitle(int count) { return readerRepeatSubtitle(count); }
    Q_INVOKABLE static QVariantList speedSegments();
    Q_INVOKABLE static int speedSegmentIndex(double speed) { return readerSpeedSegmentIndex(speed); }
    Q_INVOKABLE static QStringList speedSegmentLabels() { return readerSpeedSegmentLabels(); }
    Q_INVOKABLE static QString speedSubtitle(double speed) { return readerSpeedSubtitle(speed); }
    // {remember (int or undefined), jumpTo (number or undefined)}; lastRevealed < -1000 means none.
    Q_INVOKABLE static QVariantMap revealChip(int selected, int lastRevealed, bool attached, double maxOffset,
                                              double currentOffset);
    // The sheet's frame: compact landscape (wider than tall, not a tablet), its side inset and
    // the widest its content may be; its height as a fraction of the window.
    Q_INVOKABLE static bool compactLandscape(double width, double height);
    Q_INVOKABLE static double sheetSideInset(double width, double height);
    Q_INVOKABLE static double sheetMaxContentWidth(double width, double height);
    Q_INVOKABLE static double sheetHeightFactor(double width, double height);
    Q_INVOKABLE static QString testEnvironment(const QString& name);
    Q_INVOKABLE static void useGalleryPalette(bool dark);
    Q_INVOKABLE static void selectionClick();
};

} // namespace sq
