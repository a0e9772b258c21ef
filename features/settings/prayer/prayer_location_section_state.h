#pragma once

// The prayer-times section of the settings: the city row with its two chips, the method row
// and its picker rows, today's six cells and the countdown line, all read from the registered
// PrayerTimesController. Without one the section is absent (`available` false).

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {



class PrayerLocationSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QObject* controller READ controllerObject CONSTANT)
    Q_PROPERTY(QString cityValue READ cityValue NOTIFY rowsChanged)
    Q_PROPERTY(bool detecting READ detecting NOTIFY rowsChanged)
    Q_PROPERTY(bool libyanSource READ libyanSource NOTIFY rowsChanged)
    Q_PROPERTY(QString methodLabel READ methodLabel NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY timesChanged)
    Q_PROPERTY(bool hasNextPrayer READ hasNextPrayer NOTIFY timesChanged)
    Q_PROPERTY(QString countdownLine READ countdownLine NOTIFY countdownChanged)

public:
    // The registered controller, when there is one.
    explicit PrayerLocationSectionState(QObject* parent = nullptr);
    PrayerLocationSectionState(PrayerTimesController* controller, QObject* parent);

    bool available() const { return m_controller != nullptr; }
    QObject* controllerObject() const;
    // The city name, or "لم تُحدَّد بعد" before a choice.
    QString cityValue() const;
    bool detecting() const;
    // In Libya on the Libyan table: the plain "مصدر المواقيت" row instead of the method picker.
    bool libyanSource() const;
    QString methodLabel() const;
    // Six cells in order: {key, glyph, regular, label, time, next}; shurouq is never next.
    QVariantList cells() const;
    bool hasNextPrayer() const;
    // The next prayer's label, " بعد " and the countdown; empty without a next prayer.
    QString countdownLine() const;

    // The picker's rows in list order: {id, label, description, selected}; "auto" names the
    // method it resolves to, and an unknown stored id marks no row.
    Q_INVOKABLE QVariantList methodRows() const;

    Q_INVOKABLE void detectLocation();
    Q_INVOKABLE void chooseMethod(const QString& id);

signals:
    void rowsChanged();
    void timesChanged();
    void countdownChanged();

private:
    QPointer<PrayerTimesController> m_controller;
};

} // namespace sq
