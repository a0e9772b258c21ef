#pragma once

// The next-prayer pill at the centre of the chip row: the prayer's name, two spaces and its
// time of day in the digits of the numerals setting; nothing without a registered
// PrayerTimesController (one registered later is taken up), with the pill's setting
// ("reader_prayer_pill") off or without a next prayer.

#include "features/muslim_tools/controller/prayer_countdown.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class PrayerTimesController;
class ServiceRegistry;
class SettingsController;

// Empty when the pill shows nothing.
QString readerPrayerPillText(bool controllerRegistered, bool settingOn, std::optional<SalatName> next,
                             const QString& displayTime);

class ReaderPrayerPillModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY textChanged)

public:
    // Takes the global registry's controller and settings, now or once registered.
    explicit ReaderPrayerPillModel(QObject* parent = nullptr);
    explicit ReaderPrayerPillModel(ServiceRegistry& registry, QObject* parent = nullptr);
    ReaderPrayerPillModel(PrayerTimesController* prayer, SettingsController* settings, QObject* parent = nullptr);

    QString text() const { return m_text; }
    bool shown() const { return !m_text.isEmpty(); }

signals:
    void textChanged();

private:
    void take(PrayerTimesController* prayer, SettingsController* settings);
    void takeRegistered();
    void update();

    ServiceRegistry* m_registry = nullptr;

    QPointer<PrayerTimesController> m_prayer;
    QPointer<SettingsController> m_settings;
    QString m_text;
};

} // namespace sq
