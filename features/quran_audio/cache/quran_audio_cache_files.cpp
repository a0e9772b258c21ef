/*
 * Maps voices and surahs to files under one root folder and reads, writes, inspects and deletes
 * them synchronously. Path builders check their input, create the folders on the way and throw on
 * an id or surah that can't be named; most readers test the same conditions first and answer none
 * or empty instead. JSON written here goes through one atomic writer. The mutex guards the
 * remembered root and the set of folders already made, not the file work itself, so several
 * workers may use one object at once.
 */
#include "features/quran_audio/cache/quran_audio_cache_files.h"

#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QRegularExpression>

#include <chrono>

namespace sq {

namespace {

const QString kQuranAudioFolderName = QStringLiteral("quran_audio");

// The Quran has 114 surahs, numbered from 1.
bool nameableSurah(int surah)
{
    return surah >= 1 && surah <= 114;
}

// The id becomes a folder name and the surah a file name, so both are checked before any path is
// built from them. Without a surah only the id is checked.
void refuseUnnameable(const QString& reciterId, std::optional<int> surah = std::nullopt)
{
    if (!isSafeRecitationId(reciterId))
        throw QuranAudioCacheError(QStringLiteral("unsupported recitation id: ") + reciterId);
    if (surah && !nameableSurah(*surah))
        throw QuranAudioCacheError(QStringLiteral("invalid surah: %1").arg(*surah));
}

// Makes the folder; false (logged) when it cannot.
bool makeCacheFolder(const QString& path)
{
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return true;
    debugLog(u"[QuranAudio] ", QStringLiteral("cannot create %1: the folder could not be made").arg(path));
    return false;
}

QString savedAtText(const QDateTime& moment)
{
    // Milliseconds always, as the other writers of these files do.
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// None when the file can't be opened or breaks off during reading, so a partial read is never
// parsed.
std::optional<JsonValue> readCacheJsonFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return JsonValue::parse(bytes);
}

// The temporary file's suffix carries the clock in microseconds, which keeps writes to one target
// at different moments from sharing a temporary name. A failed write is thrown with the writer's
// own error text.
void writeCacheFileAtomically(const QString& target, const QByteArray& bytes)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    QString error;
    if (!writeFileAtomically(target, bytes, &error, QStringLiteral(".%1.part").arg(qint64(micros))))
        throw QuranAudioCacheError(error);
}

// Touches no disk; the folder is resolved and made at the first root() call.
QuranAudioCacheFiles::QuranAudioCacheFiles(QString root)
    : m_rootSetting(std::move(root))
{
}

QString QuranAudioCacheFiles::root()
{
    QMutexLocker lock(&m_mutex);
    if (m_root)
        return *m_root;
    const QString path = m_rootSetting.isEmpty() ? AppFolders::documents() + QLatin1Char('/') + kQuranAudioFolderName
                                                 : m_rootSetting;
    // Remembered only once the folder exists. After a failure the path is still returned, the
    // caller's own file operation then reports the trouble, and the next call tries again.
    if (makeCacheFolder(path))
        m_root = path;
    return path;
}

// Names the voice's folder without making it, though root() may make the root. Listing, measuring
// and deleting use this one, so that they don't create the folder they ask about.
QString QuranAudioCacheFiles::folderOf(const QString& reciterId)
{
    refuseUnnameable(reciterId);
    return root() + QLatin1Char('/') + reciterId;
}

QString QuranAudioCacheFiles::reciterDir(const QString& reciterId)
{
    // Built before the lock is taken, because root() locks the same mutex.
    const QString path = folderOf(reciterId);
    QMutexLocker lock(&m_mutex);
    // Each folder is made once and then remembered, which spares a disk check for every path. A
    // failure isn't remembered, so the next call tries again.
    if (!m_madeFolders.contains(reciterId) && makeCacheFolder(path))
        m_madeFolders.insert(reciterId);
    return path;
}

QString QuranAudioCacheFiles::surahPath(const QString& reciterId, int surah, QStringView suffix)
{
    // The surah is checked before reciterDir() runs, so a refused number leaves no new folder
    // behind.
    refuseUnnameable(reciterId, surah);
    return reciterDir(reciterId) + QLatin1Char('/') + surahFileStem(surah) + suffix.toString();
}

QString QuranAudioCacheFiles::surahFile(const QString& reciterId, int surah)
{
    return surahPath(reciterId, surah, u".mp3");
}

QString QuranAudioCacheFiles::surahRecordFile(const QString& reciterId, int surah)
{
    return surahPath(reciterId, surah, u".audio.json");
}

// The plain ".json" is the ayah timing; the audio record and the word timing share the stem and
// differ by their longer suffixes.
QString QuranAudioCacheFiles::timingFile(const QString& reciterId, int surah)
{
    return surahPath(reciterId, surah, u".json");
}

QString QuranAudioCacheFiles::wordTimingFile(const QString& reciterId, int surah)
{
    return surahPath(reciterId, surah, u".words.json");
}

QString QuranAudioCacheFiles::recitationRecordFile(const QString& reciterId)
{
    return reciterDir(reciterId) + QStringLiteral("/recitation.json");
}

QString QuranAudioCacheFiles::timingRevisionFile(const QString& reciterId)
{
    return reciterDir(reciterId) + QStringLiteral("/timings_revision.json");
}

QString QuranAudioCacheFiles::catalogFile()
{
    return root() + QStringLiteral("/catalog.json");
}

QString QuranAudioCacheFiles::queueFile()
{
    return root() + QStringLiteral("/download_queue.json");
}

std::optional<QString> QuranAudioCacheFiles::nonEmptyFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < 1) // a folder of that name is no file
        return std::nullopt;
    return path;
}

// The guard turns into none what timingFile() would throw. Past it, asking also makes the voice's
// folder if it is absent.
std::optional<QString> QuranAudioCacheFiles::localTimingPath(const QString& reciterId, int surah)
{
    if (!isSafeRecitationId(reciterId) || !nameableSurah(surah))
        return std::nullopt;
    return nonEmptyFile(timingFile(reciterId, surah));
}

std::optional<QString> QuranAudioCacheFiles::localWordTimingPath(const QString& reciterId, int surah)
{
    if (!isSafeRecitationId(reciterId) || !nameableSurah(surah))
        return std::nullopt;
    return nonEmptyFile(wordTimingFile(reciterId, surah));
}

// Same guard as the timing paths, since surahRecordFile() throws on what can't be named.
std::optional<SurahAudioRecord> QuranAudioCacheFiles::readSurahRecord(const QString& reciterId, int surah)
{
    if (!isSafeRecitationId(reciterId) || !nameableSurah(surah))
        return std::nullopt;
    return SurahAudioRecord::read(surahRecordFile(reciterId, surah));
}

// No guard here: a writer lets the path builder's exception through, so nothing is written for a
// refused id or surah.
void QuranAudioCacheFiles::writeSurahRecord(const QString& reciterId, int surah, const SurahAudioRecord& record)
{
    record.write(surahRecordFile(reciterId, surah));
}

void QuranAudioCacheFiles::writeRecitationRecord(const Recitation& recitation)
{
    writeCacheFileAtomically(recitationRecordFile(recitation.id), recitation.toJson().toJson());
}

// A voice counts as downloaded when its folder holds a description, at least one large enough
// .mp3, and a description whose id is the folder's name. The checks run from cheap to dear, and a
// folder failing one is skipped without ending the scan.
QList<Recitation> QuranAudioCacheFiles::readDownloadedRecitations()
{
    QList<Recitation> found;
    QDirIterator folders(root(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    while (folders.hasNext()) {
        const QString folder = folders.next();
        const QString name = folders.fileName();
        const QString descriptionPath = folder + QStringLiteral("/recitation.json");
        if (!QFileInfo::exists(descriptionPath))
            continue;
        bool hasAudio = false;
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System);
        // Stops at the first recording that is big enough. Size alone decides; the audio isn't
        // inspected here.
        while (files.hasNext() && !hasAudio) {
            const QString file = files.next();
            hasAudio = file.endsWith(QStringLiteral(".mp3")) && files.fileInfo().size() >= kMinSurahAudioBytes;
        }
        if (!hasAudio)
            continue;
        const std::optional<JsonValue> description = readCacheJsonFile(descriptionPath);
        if (!description || !description->isObject())
            continue;
        std::optional<Recitation> recitation = Recitation::fromJson(*description);
        // A folder copied or renamed by hand is left out: a folder "b" whose description says "a"
        // would otherwise answer for a voice whose files lie elsewhere.
        if (recitation && recitation->id == name)
            found.append(std::move(*recitation));
    }
    return found;
}

void QuranAudioCacheFiles::saveWordTiming(const QString& reciterId, int surah, const QString& text)
{
    writeCacheFileAtomically(wordTimingFile(reciterId, surah), text.toUtf8());
}

void QuranAudioCacheFiles::writeTimingRevision(const QString& reciterId, const QString& revision)
{
    const JsonObject object{{QStringLiteral("revision"), revision}};
    writeCacheFileAtomically(timingRevisionFile(reciterId), JsonValue(object).toJson());
}

// A missing file, one that isn't an object and a refused id all answer none, so the caller sees no
// stored revision in each case.
std::optional<QString> QuranAudioCacheFiles::readTimingRevision(const QString& reciterId)
{
    if (!isSafeRecitationId(reciterId))
        return std::nullopt;
    const std::optional<JsonValue> value = readCacheJsonFile(timingRevisionFile(reciterId));
    if (!value || !value->isObject())
        return std::nullopt;
    return value->stringAt(u"revision");
}

// An empty list is still written, as a catalogue with an empty array; only the download queue
// removes its file.
void QuranAudioCacheFiles::writeCatalog(const QList<Recitation>& recitations, const QDateTime& savedAt)
{
    JsonArray list;
    list.reserve(recitations.size());
    for (const Recitation& recitation : recitations)
        list.append(recitation.toJson());
    const JsonObject object{{QStringLiteral("version"), 1},
                            {QStringLiteral("saved_at"), savedAtText(savedAt)},
                            {QStringLiteral("recitations"), std::move(list)}};
    writeCacheFileAtomically(catalogFile(), JsonValue(object).toJson());
}

// Version and saved time are not looked at. A missing file gives the same empty list as an empty
// catalogue.
QList<Recitation> QuranAudioCacheFiles::readCatalog()
{
    const std::optional<JsonValue> value = readCacheJsonFile(catalogFile());
    QList<Recitation> recitations;
    if (!value)
        return recitations;
    const JsonArray* list = value->arrayAt(u"recitations");
    if (!list)
        return recitations;
    // An entry that can't be read is skipped, so one bad voice doesn't cost the rest of the
    // catalogue.
    for (const JsonValue& element : *list) {
        if (!element.isObject())
            continue;
        if (std::optional<Recitation> recitation = Recitation::fromJson(element))
            recitations.append(std::move(*recitation));
    }
    return recitations;
}

// The file is a bare array in queue order, such as [{"r":"x","s":2}]. These keys must match the
// ones readDownloadQueue() asks for.
void QuranAudioCacheFiles::writeDownloadQueue(const QList<QuranAudioQueueEntry>& entries)
{
    const QString path = queueFile();
    // An empty queue is kept as no file at all. A file that can't be deleted is an error, since
    // the old queue would come back at the next read.
    if (entries.isEmpty()) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw QuranAudioCacheError(QStringLiteral("cannot delete ") + path);
        return;
    }
    JsonArray list;
    list.reserve(entries.size());
    for (const QuranAudioQueueEntry& entry : entries)
        list.append(JsonObject{{QStringLiteral("r"), entry.reciterId}, {QStringLiteral("s"), entry.surah}});
    writeCacheFileAtomically(path, JsonValue(std::move(list)).toJson());
}

QList<QuranAudioQueueEntry> QuranAudioCacheFiles::readDownloadQueue()
{
    QList<QuranAudioQueueEntry> entries;
    const std::optional<JsonValue> value = readCacheJsonFile(queueFile());
    // The list is a pointer obtained from value, so value has to stay alive until the loop is
    // done.
    const JsonArray* list = value ? value->toArray() : nullptr;
    if (!list)
        return entries;
    for (const JsonValue& element : *list) {
        const std::optional<QString> reciterId = element.stringAt(u"r");
        const std::optional<int> surah = element.intAt(u"s");
        // An entry needs both fields; incomplete ones are dropped and the others keep their order.
        if (element.isObject() && reciterId && surah)
            entries.append({*reciterId, *surah});
    }
    return entries;
}

QSet<int> QuranAudioCacheFiles::surahsOnDisk(const QString& reciterId)
{
    QSet<int> surahs;
    if (!isSafeRecitationId(reciterId))
        return surahs;
    // The anchors demand exactly three digits and the suffix: "007.mp3" gives 7, while "7.mp3" and
    // "007.mp3.part" are passed over. Neither size nor content is checked.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{3})\\.mp3$"));
    QDirIterator files(folderOf(reciterId), QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        const QRegularExpressionMatch match = pattern.match(files.fileName());
        if (match.hasMatch())
            surahs.insert(match.captured(1).toInt());
    }
    return surahs;
}

// Lists every real folder under the root, with or without recordings in it; links are left out.
QStringList QuranAudioCacheFiles::reciterIdsOnDisk()
{
    QStringList ids;
    QDirIterator folders(root(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    while (folders.hasNext()) {
        folders.next();
        ids.append(folders.fileName());
    }
    return ids;
}

// A link in the folder's place measures as nothing, in step with deleteReciterFolder(), which
// removes the link and not what it points to.
QuranAudioFolderUsage QuranAudioCacheFiles::reciterFolderUsage(const QString& reciterId)
{
    QuranAudioFolderUsage usage;
    if (!isSafeRecitationId(reciterId))
        return usage;
    const QString folder = folderOf(reciterId);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || folderInfo.isSymLink())
        return usage;
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info = walk.fileInfo();
        if (!info.isFile())
            continue;
        // Every file counts towards the bytes, timings and records included, but only an .mp3 sets
        // the flag: a 5000-byte .mp3 and a 200-byte .json give 5200 and true.
        usage.bytes += info.size();
        if (path.endsWith(QStringLiteral(".mp3")))
            usage.recordings = true;
    }
    return usage;
}

void QuranAudioCacheFiles::deleteReciterFolder(const QString& reciterId)
{
    // Throws on a refused id before anything is touched, so such an id never reaches the removal.
    const QString folder = folderOf(reciterId);
    {
        QMutexLocker lock(&m_mutex);
        // Forgotten so that the next reciterDir() makes the folder anew; left in the set, later
        // writes would aim at a folder that is gone. The lock ends with this block and isn't held
        // during the slow removal.
        m_madeFolders.remove(reciterId);
    }
    const QFileInfo info(folder);
    // Tested before exists(), which follows links and would report a dangling one as absent,
    // leaving it in place.
    if (info.isSymLink()) {
        // A link standing in the folder's place: only the link goes.
        if (!QFile::remove(folder))
            throw QuranAudioCacheError(QStringLiteral("cannot delete ") + folder);
        return;
    }
    if (!info.exists())
        return;
    if (!QDir(folder).removeRecursively())
        throw QuranAudioCacheError(QStringLiteral("cannot delete ") + folder);
}

// Throws on a refused id or surah through surahFile(); localSurahPath() and describeLocalSurah()
// therefore check both before calling it.
QuranAudioCacheInspection QuranAudioCacheFiles::inspectSurahAudio(const QString& reciterId, int surah)
{
    return inspectSurahAudioFile(surahFile(reciterId, surah));
}

bool QuranAudioCacheFiles::isValidSurahFile(const QString& reciterId, int surah)
{
    return isValidSurahAudioFile(surahFile(reciterId, surah));
}

std::optional<QString> QuranAudioCacheFiles::localSurahPath(const QString& reciterId, int surah)
{
    if (!isSafeRecitationId(reciterId) || !nameableSurah(surah))
        return std::nullopt;
    const QuranAudioCacheInspection inspection = inspectSurahAudio(reciterId, surah);
    if (inspection.health != QuranAudioCacheHealth::valid)
        return std::nullopt;
    return inspection.path;
}

// The audio's health decides, not the record: a record beside a missing or damaged file answers
// none.
std::optional<LocalSurahAudio> QuranAudioCacheFiles::describeLocalSurah(const QString& reciterId, int surah)
{
    if (!isSafeRecitationId(reciterId) || !nameableSurah(surah))
        return std::nullopt;
    const QuranAudioCacheInspection inspection = inspectSurahAudio(reciterId, surah);
    if (inspection.health != QuranAudioCacheHealth::valid)
        return std::nullopt;
    // The record adds its details to the size just measured on disk. Valid audio without a
    // readable record is still described, with its size and default values for the rest.
    if (const std::optional<SurahAudioRecord> record = readSurahRecord(reciterId, surah))
        return record->describe(inspection.bytes);
    LocalSurahAudio local;
    local.bytes = inspection.bytes;
    return local;
}

} // namespace sq
