#pragma once

// The door of the study-marks room: the shared store of study places (StudyMarks), the place
// itself (StudyPlace), its builders (StudyPlaces) and the "how long ago" phrase.

#include "core/prefs/preference_store.h"
#include "core/study_marks/study_ago_arabic.h"
#include "core/study_marks/study_place.h"
#include "core/study_marks/study_places.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

// Where the user has been in the study tools: the last place, the last place of each tool,
// the recent places (newest first, at most 12, one per id) and the saved places (no limit,
// one per id), kept in the preference store as JSON texts. The store is read once; every
// change is in memory at once (revision raised) and then the changed lists are written
// whole. The operations wait for the read; the queries answer from memory and give empty
// answers before it. UI thread only.
class StudyMarks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY revisionChanged)

public:
    static constexpr auto kLastKey = "study_marks.last.v1";
    static constexpr auto kByToolKey = "study_marks.by_tool.v1";
    static constexpr auto kRecentKey = "study_marks.recent.v1";
    static constexpr auto kSavedKey = "study_marks.saved.v1";
    static constexpr int kRecentLimit = 12;

    // Gives the store to read and write; asked once, by the first load.
    using StoreSource = std::function<QFuture<PreferenceStore*>()>;

    explicit StudyMarks(StoreSource source, QObject* parent = nullptr);
    ~StudyMarks() override;

    // The shared instance over the process-wide preferences.
    static StudyMarks& instance();

    // The first call starts the read; every call gets a future of its own for the same read.
    QFuture<void> load();

    // Makes the place the last one, of its tool too, and puts it first among the recent.
    QFuture<void> visit(const StudyPlace& place);
    // Saves the place first, or removes it when saved; true when it is saved afterwards.
    QFuture<bool> toggle(const StudyPlace& place);
    QFuture<void> remove(const QString& id);
    // Undoes a remove: the place back at `index` (clamped), unless its id is saved already.
    QFuture<void> restore(const StudyPlace& place, int index);
    // The note trimmed; a blank one clears it. Nothing when the id is not saved.
    QFuture<void> setNote(const QString& id, const QString& note);
    // Forgets the recent places, the per-tool places and the last one.
    QFuture<void> clearRecent();

    bool isLoaded() const { return m_loaded; }
    int revision() const { return m_revision; }
    bool isSaved(const QString& id) const;
    std::optional<StudyPlace> last() const { return m_last; }
    std::optional<StudyPlace> lastIn(const QString& tool) const;
    QList<StudyPlace> saved() const { return m_saved; }
    QList<StudyPlace> recent() const { return m_recent; }

signals:
    void revisionChanged();

private:
    // Runs op once the store is read: at once when it is, else after the read, in the order
    // asked.
    template <class R>
    QFuture<R> afterLoad(std::function<R()> op);
    void startLoad();
    void finishLoad(PreferenceStore* store);
    void readFrom(PreferenceStore& store);
    void notify();
    void writeLast();
    void writeRecent();
    void writeSaved();
    void removeSaved(const QString& id);

    StoreSource m_source;
    QPointer<PreferenceStore> m_store;
    bool m_loadStarted = false;
    bool m_loaded = false;
    std::vector<std::function<void()>> m_pending;
    int m_revision = 0;

    std::optional<StudyPlace> m_last;
    QMap<QString, StudyPlace> m_byTool;
    QList<StudyPlace> m_recent;
    QList<StudyPlace> m_saved;
};

} // namespace sq
