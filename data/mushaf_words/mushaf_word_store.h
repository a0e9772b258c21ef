#pragma once

// The installed word asset builds: the folder "mushaf_words" of the application-support
// folder, its record "installed.json" ({"copies": [build, ...] newest first, at most two,
// "checked_at": the last update check in UTC}) and the builds' files. Other keys of the
// record survive its rewrites. Every read, write and hash runs in a worker; operations of
// stores over one folder take turns, so a record is never rewritten by two at once.

#include "data/mushaf_words/mushaf_word_build.h"

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

class MushafWordStore
{
public:
    // A store without a folder: it holds no copies, and installing or marking fails.
    MushafWordStore() = default;
    // The folder is created, with its parents, before the first operation that needs it.
    explicit MushafWordStore(QString folder);
    // "mushaf_words" under AppFolders::appSupport(), resolved now.
    static MushafWordStore appSupport();

    QString folder() const;

    // The recorded builds that read as builds, with their paths, highest version first.
    QFuture<QList<MushafWordCopy>> copies() const;
    // The file (through name + ".part" and a rename), then the record: the new build
    // followed by the recorded ones of other versions, two kept; then every other file at
    // the top of the folder is deleted.
    QFuture<void> install(QByteArray bytes, MushafWordBuild build) const;
    // "checked_at" = the time in UTC, ISO-8601 with "Z".
    QFuture<void> markChecked(QDateTime at) const;
    // "checked_at" when it is a text that reads as a date-time.
    QFuture<std::optional<QDateTime>> checkedAt() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace sq
