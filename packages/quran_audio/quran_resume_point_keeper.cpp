// Keeping the service's resume point in "quran_audio_resume_point.json" in the
// application-support folder: read once into the service, then every change written in
// order, each with the value it announced (no point deletes the file).

#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_sources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

#include <deque>

namespace sq {

namespace {

// Also the mark on the service: a direct child with this name means keeping was already set up.
const QString kKeeperName = QStringLiteral("resume point kept");
const QString kResumeLogTag = QStringLiteral("[QuranAudio] ");

SQ_DECLARE_ERROR(ResumePointFileError);

// Writes one value: the JSON text through ".part" and a rename, or the file's removal.
void writeResumePointFile(const QString& path, const std::optional<QuranResumePoint>& point)
{
    if (!point) {
        // A file that is already gone counts as removed, so two cleared points in a row raise no
        // error.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw ResumePointFileError(QStringLiteral("cannot remove ") + QFileInfo(path).fileName());
        return;
    }
    QString why;
    if (!writeFileAtomically(path, point->toJsonText(), &why, QStringLiteral(".part")))
        throw ResumePointFileError(why);
}

// A missing file is the normal first run and gives none. A file that cannot be opened or parsed
// throws instead, so that start() can log the reason.
std::optional<QuranResumePoint> readResumePointFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw ResumePointFileError(QStringLiteral("cannot open ") + QFileInfo(path).fileName());
    const std::optional<QuranResumePoint> point = QuranResumePoint::fromJsonText(file.readAll());
    if (!point)
        throw ResumePointFileError(QStringLiteral("not a resume point: ") + QFileInfo(path).fileName());
    return point;
}

// Lives as a child of the service, which therefore destroys it. File work goes through
// runInWorker, while the queue, the flag and the counter are touched only by the keeper's own
// methods and continuations.
class ResumePointKeeper final : public QObject
{
public:
    ResumePointKeeper(QuranAudioService& service, QString path)
        : QObject(&service)
        , m_service(&service)
        , m_path(std::move(path))
    {
        setObjectName(kKeeperName);
    }

    // Reads, restores, then listens, in that order: a change signalled during the restore is not
    // written straight back to the file it came from.
    void start()
    {
        QPointer<ResumePointKeeper> self = this;
        // The worker gets its own copy of the path and so never reaches into the keeper, which may
        // be destroyed while the read runs.
        const QString path = m_path;
        runInWorker(
            QStringLiteral("resume point read"), [path] { return readResumePointFile(path); },
            WorkerPlacement::InlineInTestMode)
            .then(this,
                  [self](std::optional<QuranResumePoint> point) {
                      if (self && point)
                          self->m_service->restoreResumePoint(*point);
                  })
            .onFailed(this,
                      [] {
                          // Handling the failure here lets the chain go on to the next step, so
                          // later changes are still kept after an unreadable file.
                          debugLog(kResumeLogTag,
                                   QStringLiteral("resume point not read: ") + exceptionText(std::current_exception()));
                      })
            .then(this, [self] {
                if (self)
                    self->listen();
            });
    }

    qint64 writes() const { return m_writes; }

private:
    void listen()
    {
        connect(m_service, &QuranAudioService::resumePointChanged, this, [this] {
            // The value is taken at the signal, not when its write begins. If A, none and B are
            // announced during one write, the file is then written, removed and written again.
            m_pending.push_back(m_service->resumePoint());
            pump();
        });
    }

    void pump()
    {
        // One write at a time: two workers running together could finish in either order and leave
        // the older value in the file.
        if (m_writing || m_pending.empty())
            return;
        m_writing = true;
        const std::optional<QuranResumePoint> point = m_pending.front();
        m_pending.pop_front();
        const QString path = m_path;
        QPointer<ResumePointKeeper> self = this;
        runInWorker(
            QStringLiteral("resume point write"), [path, point] { writeResumePointFile(path, point); },
            WorkerPlacement::InlineInTestMode)
            .onFailed(this,
                      [] {
                          // A failed write is logged and not tried again; the step below still
                          // runs, so the queue does not stall.
                          debugLog(kResumeLogTag,
                                   QStringLiteral("resume point not kept: ") + exceptionText(std::current_exception()));
                      })
            .then(this, [self] {
                if (!self)
                    return;
                // Counts finished attempts, including failed ones and removals.
                ++self->m_writes;
                self->m_writing = false;
                // Takes up whatever was queued during the write; pump() returns at once when there
                // is nothing.
                self->pump();
            });
    }

    QuranAudioService* m_service;
    QString m_path;
    // Announced values still to be written, oldest first; an entry without a point stands for
    // removing the file.
    std::deque<std::optional<QuranResumePoint>> m_pending;
    bool m_writing = false;
    qint64 m_writes = 0;
};

ResumePointKeeper* keeperOf(const QuranAudioService& service)
{
    return service.findChild<ResumePointKeeper*>(kKeeperName, Qt::FindDirectChildrenOnly);
}

} // namespace

void keepResumePointOnDevice(QuranAudioService& service)
{
    // A second keeper would queue every change again and write the same file alongside the first,
    // so repeated calls do nothing.
    if (resumePointKeptOnDevice(service))
        return;
    const QString folder = AppFolders::appSupport();
    if (folder.isEmpty()) {
        // Marked all the same: the point lives in memory only for this service.
        (new QObject(&service))->setObjectName(kKeeperName);
        debugLog(kResumeLogTag, QStringLiteral("resume point not read: no application support folder"));
        return;
    }
    auto* keeper = new ResumePointKeeper(service, QDir(folder).filePath(QString(kResumePointFileName)));
    keeper->start();
}

bool resumePointKeptOnDevice(const QuranAudioService& service)
{
    // Searches for a plain QObject so that the bare marker set without a support folder counts
    // too. True therefore means that keeping was set up, not that a file is being written.
    return service.findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly) != nullptr;
}

qint64 resumePointWritesOf(const QuranAudioService& service)
{
    const ResumePointKeeper* keeper = keeperOf(service);
    return keeper ? keeper->writes() : 0;
}

QString resumePointFilePath()
{
    return QDir(AppFolders::appSupport()).filePath(QString(kResumePointFileName));
}

} // namespace sq
