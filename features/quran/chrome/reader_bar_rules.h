#pragma once

// The rules of the bars' small controls: the search stepper's counter and arrows, and the
// zoom control's percentage and state. QML: the singleton ReaderBarRules.

#include "core/numerals/numerals.h"
#include "features/quran/chrome/reader_auto_scroll.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QFont>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What the search stepper shows for a cursor of `count` hits at `index` (0-based). The
// counter is written in Western digits whatever the numerals setting.
struct SearchStepperState
{
    bool visible = false;
    QString counter;        // "i / n"
    QString widestCounter;  // the counter of the last hit, which sizes the box
    QString accessibleName; // "النتيجة i من n"
    bool canStepBack = false;
    bool canStepForward = false;
    bool operator==(const SearchStepperState&) const = default;
};
SearchStepperState searchStepperState(int count, int index);
// The counter box: the widest counter's advance, rounded up, + 8.
double searchStepperCounterWidth(const QString& widestCounter, const QFont& font, double textScale = 1.0);

// A zoom above a largest axis scale of 1.01 counts as zoomed.
inline constexpr double kReaderZoomedAbove = 1.01;
struct ReaderZoomState
{
    bool zoomed = false;
    QString percent;        // the scale × 100 rounded half away from zero, then "٪"
    QString resetTooltip;   // with the shortcut only when a reset would do something
    bool operator==(const ReaderZoomState&) const = default;
};
// In the digits given, by default as the eastern-numerals switch stands.
ReaderZoomState readerZoomState(double scale, bool eastern = numeralsUseEastern());
// "Ctrl+" and the key, isolated left to right; the tooltips of the zoom steps.
QString readerZoomShortcut(QChar key);
QString readerZoomInTooltip();
QString readerZoomOutTooltip();

// The auto-scroll row's texts of its state.
QString readerAutoScrollLabel(bool running);
QString readerAutoScrollAccessibleName(bool running);

class ReaderBarRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {visible, counter, widestCounter, accessibleName, canStepBack, canStepForward} of the
    // controller's search cursor value ({hits, index} or null).
    Q_INVOKABLE static QVariantMap stepper(const QVariant& cursor);
    Q_INVOKABLE static double counterWidth(const QString& widestCounter, const QFont& font);
    // {zoomed, percent, resetTooltip, zoomInTooltip, zoomOutTooltip}; the views pass
    // NumeralsSwitch.useEastern, so their bindings follow the digits setting.
    Q_INVOKABLE static QVariantMap zoom(double scale, bool eastern);
    Q_INVOKABLE static int clampLevel(int level) { return readerAutoScrollClampLevel(level); }
    Q_INVOKABLE static double pxPerSec(int level) { return readerAutoScrollPxPerSec(level); }
    Q_INVOKABLE static QString autoScrollLabel(bool running) { return readerAutoScrollLabel(running); }
    Q_INVOKABLE static QString autoScrollAccessibleName(bool running)
    {
        return readerAutoScrollAccessibleName(running);
    }
    // The play toggle's press.
    Q_INVOKABLE static void lightImpact();
    // The shown level (level + 1) in the digits given (the views pass the switch).
    Q_INVOKABLE static QString shownLevel(int level, bool eastern);
};

} // namespace sq
