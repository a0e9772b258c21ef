/*
 * Holds the values in a hash of variants and tells others when they change. Typed reads go through
 * typed(), which never converts between kinds. Setters end in set(), which skips equal values;
 * set(), remove() and clear() then follow one order: update the hash, call changedValues() for the
 * subclass, emit changed().
 */
#include "core/prefs/preference_store.h"

#include "core/platform/debug_log.h"

#include <cmath>

namespace sq {

namespace {

// get_if yields null when the variant holds another alternative, so a wrong kind looks the same to
// the caller as a missing key.
template <class T>
std::optional<T> typed(const PreferenceStore::Values& values, const QString& key)
{
    auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    if (const T* held = std::get_if<T>(&it.value()))
        return *held;
    return std::nullopt;
}

} // namespace

PreferenceStore::PreferenceStore(Values initial, QObject* parent)
    : QObject(parent)
    , m_values(std::move(initial))
{
}

std::optional<QString> PreferenceStore::getString(const QString& key) const
{
    return typed<QString>(m_values, key);
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const
{
    return typed<bool>(m_values, key);
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const
{
    return typed<qint64>(m_values, key);
}

std::optional<double> PreferenceStore::getDouble(const QString& key) const
{
    return typed<double>(m_values, key);
}

std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const
{
    return typed<QStringList>(m_values, key);
}

std::optional<PreferenceValue> PreferenceStore::value(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it.value();
}

bool PreferenceStore::setDouble(const QString& key, double value)
{
    // NaN compares unequal even to itself, so set() would treat each repeated NaN as a new change.
    if (!std::isfinite(value)) {
        debugLog(u"preferences: ", QStringLiteral("refused a non-finite double for %1").arg(key));
        return false;
    }
    set(key, value);
    return true;
}

void PreferenceStore::setValue(const QString& key, const PreferenceValue& value)
{
    // Doubles take the checked path so a variant cannot carry in a NaN or an infinity. The refusal
    // is only logged here, as this method returns nothing.
    if (const double* d = std::get_if<double>(&value)) {
        setDouble(key, *d);
        return;
    }
    set(key, value);
}

void PreferenceStore::set(const QString& key, PreferenceValue value)
{
    auto it = m_values.find(key);
    // Variant equality compares the kind first, so an int 5 and a string "5" differ and the key
    // changes kind.
    if (it != m_values.end() && it.value() == value)
        return;
    // The value is in place before anyone is told, so a slot that reads the key, or calls flush(),
    // already works with the new state.
    m_values.insert(key, std::move(value));
    changedValues();
    emit changed(key);
}

void PreferenceStore::remove(const QString& key)
{
    if (!m_values.remove(key))
        return;
    changedValues();
    emit changed(key);
}

void PreferenceStore::clear()
{
    if (m_values.isEmpty())
        return;
    // The keys are copied first because the hash is empty by the time the signals go out. The
    // subclass hears of one change, while listeners get one signal per key and see an empty store
    // from the first on.
    const QStringList removed = m_values.keys();
    m_values.clear();
    changedValues();
    for (const QString& key : removed)
        emit changed(key);
}

MemoryPreferenceStore::MemoryPreferenceStore(Values initial, QObject* parent)
    : PreferenceStore(std::move(initial), parent)
{
}

} // namespace sq
