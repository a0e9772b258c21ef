#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <variant>

namespace sq {

// One stored preference. Integers and doubles are different kinds: a value stored as an int
// is never read back as a double, nor the other way round.
using PreferenceValue = std::variant<QString, bool, qint64, double, QStringList>;

// The key-value preference store: string, bool, int, double and string-list values under
// string keys. A typed read of a missing key, or of a key that holds another kind, gives
// none. Writing the value a key already holds changes nothing and notifies nobody. UI thread
// only.
class PreferenceStore : public QObject
{
    Q_OBJECT

public:
    using Values = QHash<QString, PreferenceValue>;

    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
    std::optional<PreferenceValue> value(const QString& key) const;

    bool contains(const QString& key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }
    const Values& values() const { return m_values; }

    void setString(const QString& key, const QString& value) { set(key, value); }
    void setBool(const QString& key, bool value) { set(key, value); }
    void setInt(const QString& key, qint64 value) { set(key, value); }
    // A NaN or an infinity cannot be stored: refused with false and a log line.
    bool setDouble(const QString& key, double value);
    void setStringList(const QString& key, const QStringList& value) { set(key, value); }
    void setValue(const QString& key, const PreferenceValue& value);

    void remove(const QString& key);
    void clear();

    // Writes pending changes now (a file store); nothing to do in memory.
    virtual void flush() {}

signals:
    // After a key was set to a new value or removed (clear() reports each key).
    void changed(const QString& key);

protected:
    explicit PreferenceStore(Values initial = {}, QObject* parent = nullptr);
    // After every change.
    virtual void changedValues() {}

private:
    void set(const QString& key, PreferenceValue value);

    Values m_values;
};

// A store that keeps its values in memory only, for tests and previews.
class MemoryPreferenceStore final : public PreferenceStore
{
    Q_OBJECT

public:
    explicit MemoryPreferenceStore(Values initial = {}, QObject* parent = nullptr);
};

} // namespace sq
