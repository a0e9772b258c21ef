/*
 * Presents the built-in cities as a flat list model, filtered by the query and marked with the
 * controller's city. A new query or controller leads to rebuild(), which replaces the rows in one
 * model reset. choose() passes the picked row's city to the controller and leaves the list as it
 * is.
 */
#include "features/settings/prayer/prayer_city_picker_model.h"

#include "features/muslim_tools/controller/prayer_times_controller.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

PrayerCityPickerModel::PrayerCityPickerModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_cities(WorldCities::all())
{
}

void PrayerCityPickerModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    rebuild();
}

QObject* PrayerCityPickerModel::controllerObject() const
{
    return m_controller.data();
}

void PrayerCityPickerModel::setControllerObject(QObject* controller)
{
    auto* prayer = qobject_cast<PrayerTimesController*>(controller);
    // An object of another type casts to null, so it has the same effect as clearing the
    // controller.
    if (prayer == m_controller)
        return;
    m_controller = prayer;
    emit controllerChanged();
    rebuild();
}

void PrayerCityPickerModel::rebuild()
{
    // Taken before the list is replaced. countChanged is sent after the reset and only for a
    // different size: going from 12 matches to 12 others resets the rows but sends no count
    // notice.
    const qsizetype before = m_cities.size();
    beginResetModel();
    m_cities = WorldCities::matching(m_query);
    // Read inside the reset so that rows and marks change together for the view.
    m_chosen = m_controller ? m_controller->cityName() : QString();
    endResetModel();
    if (m_cities.size() != before)
        emit countChanged();
}

int PrayerCityPickerModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant PrayerCityPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cities.size())
        return {};
    const WorldCity& city = m_cities.at(index.row());
    switch (role) {
    case NameArRole:
        return city.nameAr;
    case CountryRole:
        return city.country;
    case GroupRole:
        return city.isLibya ? u"المدن الليبية"_s : u"مدن العالم"_s;
    case SelectedRole:
        // The first test keeps an empty current city from matching a row whose name is empty.
        return !m_chosen.isEmpty() && city.nameAr == m_chosen;
    default:
        return {};
    }
}

QHash<int, QByteArray> PrayerCityPickerModel::roleNames() const
{
    return {{NameArRole, "nameAr"}, {CountryRole, "country"}, {GroupRole, "group"}, {SelectedRole, "selected"}};
}

void PrayerCityPickerModel::choose(int row)
{
    // A row outside the list is ignored, such as the -1 a QML view uses for no current item.
    if (m_controller && row >= 0 && row < m_cities.size())
        m_controller->selectCity(m_cities.at(row));
}

} // namespace sq
