#pragma once

// The door of the ayah-marks room: the store of the user's marks and notes
// ("quran_notes.db"), the mark value and its palette.

#include "core/async/clock.h"
#include "core/async/memo.h"
#include "core/database/database.h"
#include "data/quran_notes/ayah_mark.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// The user's ayah marks. One shared store (shared()) serves every view of the marks, so
// that its revision, raised after every save, delete and restore, tells all of them: a
// store of one's own would miss the marks saved through another. The database is opened on
// first use, once however many calls arrive together; a failed open is tried again by the
// next call. Every answer arrives on a future; the revision moves on the store's thread.
class QuranNotesRepository : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr auto kFileName = "quran_notes.db";

    // A store over the file at `path`; empty: defaultPath(), resolved at the first open.
    explicit QuranNotesRepository(QString path = {}, Clock& clock = Clock::system(),
                                  DatabaseExecution execution = DatabaseExecution::Auto, QObject* parent = nullptr);
    ~QuranNotesRepository() override;

    // The process-wide store, created on first use.
    static QuranNotesRepository& shared();
    // Replaces the process-wide store (null: a new default one on next use).
    static void installSharedForTesting(std::unique_ptr<QuranNotesRepository> repository);

    // "quran_notes.db" in the documents folder where that folder is the application's own
    // (Windows), else in the application-support folder: the user's Documents is no place
    // for it.
    static QString defaultPath();

    int revision() const { return m_revision; }

    // Every mark, the most recently changed first.
    QFuture<QList<AyahMark>> getAllMarks();
    // The marks by "surah:ayah"; an unreadable database logs and gives an empty map.
    QFuture<QHash<QString, AyahMark>> getMarkIndex();
    QFuture<std::optional<AyahMark>> getMark(int surah, int ayah);
    // Inserts or replaces the ayah's mark, the note trimmed, stamped with the clock's time.
    QFuture<void> saveMark(int surah, int ayah, int colour, const QString& note);
    // Also when there is no mark: the revision moves all the same.
    QFuture<void> deleteMark(int surah, int ayah);
    // Writes a deleted mark back as it was (note untouched, its own time), so it sorts where
    // it stood.
    QFuture<void> restoreMark(const AyahMark& mark);

signals:
    void revisionChanged();

private:
    QFuture<Database> database() { return m_database.get(); }
    QFuture<void> write(std::function<void(Transaction&)> work);
    void bumpRevision();

    QString m_path;
    Clock& m_clock;
    DatabaseExecution m_execution;
    Memo<Database> m_database;
    int m_revision = 0;
};

} // namespace sq
