#pragma once

// The city picker's list: the built-in places matching the query as typed, the Libyan ones
// under "المدن الليبية" and the others under "مدن العالم" (the `group` role, list order kept),
// each marked when it is the controller's current city. `choose` hands a place to the
// controller. The query lives as long as the picker.

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include <QtQml/qqmlregistration.h>

#include "features/muslim_tools/location/world_cities.h"

namespace sq {



class PrayerCityPickerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY controllerChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameArRole = Qt::UserRole + 1, CountryRole, GroupRole, SelectedRole };

    explicit PrayerCityPickerModel(QObject* parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    int count() const { return static_cast<int>(m_cities.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void choose(int row);

signals:
    void queryChanged();
    void controllerChanged();
    void countChanged();

private:
    void rebuild();

    QPointer<PrayerTimesController> m_controller;
    QString m_query;
    QString m_chosen;
    QList<WorldCity> m_cities;
};

} // namespace sq
