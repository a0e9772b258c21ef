#pragma once

// Downloadable mushaf packs kept in one folder. Each pack's file is named by an opaque local
// name; a download resumes across the pack's sources through a ".part" file, is verified by its
// SHA-256 and installed by renaming. Every pack has an observable state; packs open, cancel
// and are removed by id. The first use of a store renames the files of the older naming.

#include "core/async/co_future.h"
#include "core/net/http_client.h"
#include "core/platform/error.h"
#include "packages/mushaf_pack/pack_catalogue.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace sq {

class MushafPackFile;
template <class T>
class SharedResult;

// The error with which a cancelled download ends.
SQ_DECLARE_ERROR(MushafDownloadCancelled);

// The first 32 hexadecimal digits of the SHA-256 of "mushaf-pack:" + id.
QString opaqueLocalName(const QString& id);

enum class MushafPackStatus { absent, downloading, paused, verifying, ready, failed };

struct MushafPackState
{
    MushafPackStatus status = MushafPackStatus::absent;
    QString message; // Arabic, only with failed
};

// The published state of one pack: `changed` fires on every publication, also an equal one.
class MushafPackStateCell : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    MushafPackState value() const { return m_value; }
    void publish(MushafPackState state);

signals:
    void changed();

private:
    MushafPackState m_value;
};

namespace mushaf_pack_text {
inline const QString corrupt = QStringLiteral("الملف المُنزَّل تالف — أعد المحاولة");
inline const QString connection = QStringLiteral("تعذّر الاتصال — تحقّق من الشبكة");
inline const QString storage = QStringLiteral("لا توجد مساحة كافية على الجهاز");
inline const QString download = QStringLiteral("تعذّر تنزيل المصحف");
} // namespace mushaf_pack_text

// How long a download may wait; tests shorten them.
struct MushafPackStoreLimits
{
    int answerMs = 15000; // until the answer begins
    int stallMs = 15000;  // longest silence within the body
    int noticeMs = 100;   // between two "downloading" notices
};

class MushafPackStore
{
public:
    using Limits = MushafPackStoreLimits;

    MushafPackStore(QString directory, HttpClient& http, Limits limits = {});
    ~MushafPackStore();
    MushafPackStore(const MushafPackStore&) = delete;
    MushafPackStore& operator=(const MushafPackStore&) = delete;

    // The folder, created with its parents when missing; the first use runs the legacy
    // renaming. Fails when the folder cannot be made.
    QFuture<QString> directory();
    QFuture<QString> pathOf(const QString& id);
    QFuture<QString> coverPathOf(const QString& id);
    MushafPackStateCell& stateOf(const QString& id);

    // Never fails for a missing, short or unreadable file: it answers false.
    QFuture<bool> isInstalled(const CatalogueEntry& entry);
    // True when the pack is installed, already or by this call. One install per id runs;
    // later callers share it. Download failures are false with a published state.
    QFuture<bool> ensure(const CatalogueEntry& entry);
    QFuture<std::shared_ptr<MushafPackFile>> open(const QString& id);
    // Stops the pack's download, if one runs, and waits for its install to settle.
    QFuture<void> cancel(const QString& id);
    // Cancels, deletes every file of the pack and publishes absent.
    QFuture<void> remove(const QString& id);

    // The lower-case hexadecimal SHA-256 of a file, read in pieces of 1 MiB. Throws
    // MushafPackError when the file cannot be read.
    static QString sha256OfFileSync(const QString& path);

private:
    static QFuture<QString> checksumOfPart(const QString& part);
    QString folderNow();
    QString pathNow(const QString& id);
    void renameLegacy(const QString& folder);
    CoFuture<bool> installedSteps(CatalogueEntry entry);
    CoFuture<bool> ensureSteps(CatalogueEntry entry);
    CoFuture<bool> install(CatalogueEntry entry);
    CoFuture<HttpResult> fetch(CatalogueEntry entry, QString part, QString address);
    CoFuture<void> cancelSteps(QString id);
    CoFuture<void> removeSteps(QString id);

    QString m_directory;
    HttpClient& m_http;
    Limits m_limits;
    QHash<QString, MushafPackStateCell*> m_states;
    QHash<QString, std::shared_ptr<SharedResult<bool>>> m_installs;
    QHash<QString, std::shared_ptr<HttpCall>> m_downloads;
    bool m_legacyChecked = false;
    QObject m_context; // parent of the state cells
    CoLifetime m_life;
};

} // namespace sq
