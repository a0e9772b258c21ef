#pragma once

#include "core/async/clock.h"
#include "core/async/debouncer.h"
#include "core/prefs/preference_store.h"

#include <QtCore/QThreadPool>

#include <memory>

namespace sq {

// What reading a preference file found.
struct LoadedPreferences
{
    PreferenceStore::Values values;
    // The file was unreadable, corrupt or held malformed entries and was kept aside as
    // path + ".bad".
    bool keptAside = false;
};

// The preference store kept in one JSON file, written atomically (path + ".tmp", then a
// rename) off the UI thread, a short while after the last change (debounced), and flushed
// when the application quits and when the store goes away.
//
// The file: {"format": 1, "values": {"<key>": {"<kind>": <value>}}} with the kinds "string",
// "bool", "int" (an integer number), "double" and "stringList", so integers and doubles stay
// apart. A file that is not such a document is moved aside as path + ".bad" and the store
// starts empty; an entry that is malformed is dropped, and a copy of the file is kept aside
// the same way, so nothing is lost without a trace. Log lines start "preferences: ".
class FilePreferenceStore final : public PreferenceStore
{
    Q_OBJECT

public:
    static constexpr qint64 kWriteDelayMs = 250;
    static constexpr qint64 kMaxWriteDelayMs = 2000;
    static constexpr int kFormat = 1;

    // Reads the file now, on the calling thread.
    FilePreferenceStore(const QString& path, Clock& clock = Clock::system(), QObject* parent = nullptr);
    FilePreferenceStore(const QString& path, LoadedPreferences loaded, Clock& clock = Clock::system(),
                        QObject* parent = nullptr);
    ~FilePreferenceStore() override;

    // Reads and checks a preference file; safe on any thread. A missing file is empty.
    static LoadedPreferences readFile(const QString& path);
    // The file's bytes for these values.
    static QByteArray encode(const Values& values);

    const QString& path() const { return m_path; }
    // Cancels the pending delayed write and writes now, on the calling thread, after any
    // write already under way.
    void flush() override;
    // Whether changes wait to be written.
    bool hasPendingWrite() const { return m_dirty; }

protected:
    void changedValues() override;

private:
    void writeInBackground();

    QString m_path;
    Debouncer m_debouncer;
    QThreadPool m_writer; // one thread: writes land in the order they were made
    bool m_dirty = false;
};

} // namespace sq
