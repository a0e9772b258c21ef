/*
 * Turns each application folder into a clean absolute path and creates it when it is first asked
 * for. AppFolders::path uses the override root when one is set and otherwise asks the current path
 * service, then remembers the path as created. Service, override and remembered paths form one
 * process-wide state, and the methods of AppFolders here lock its mutex before they touch it.
 */
#include "core/folders/app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>

#include <mutex>

namespace sq {

namespace {

struct FolderState
{
    // Not recursive, and path holds it while it calls the service: a service must not call
    // AppFolders from its folder method.
    std::mutex mutex;
    std::unique_ptr<AppPathService> service = std::make_unique<PlatformAppPaths>();
    QString overrideRoot;
    // Paths already passed to mkpath, so later calls skip the disk. A folder deleted meanwhile is
    // not made again until setOverrideRoot clears the set.
    QSet<QString> created;
};

FolderState& state()
{
    // Built on first use, which C++ makes thread-safe, so it is ready however early another static
    // object asks for a folder.
    static FolderState s;
    return s;
}

QString overrideName(AppFolder which)
{
    switch (which) {
    case AppFolder::Support: return QStringLiteral("app-support");
    case AppFolder::Documents: return QStringLiteral("documents");
    case AppFolder::Cache: return QStringLiteral("cache");
    case AppFolder::Temporary: return QStringLiteral("temporary");
    case AppFolder::Downloads: return QStringLiteral("downloads");
    }
    return {};
}

} // namespace

QString PlatformAppPaths::folder(AppFolder which) const
{
    switch (which) {
    case AppFolder::Support:
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    case AppFolder::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case AppFolder::Cache:
#if defined(Q_OS_WIN)
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
#endif
    case AppFolder::Temporary:
        return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    case AppFolder::Downloads: {
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // A desktop without a downloads folder keeps them in the home folder.
        return downloads.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation) : downloads;
    }
    }
    return {};
}

QString AppFolders::path(AppFolder which)
{
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    QString folder = s.overrideRoot.isEmpty()
        ? s.service->folder(which)
        : QDir(s.overrideRoot).filePath(overrideName(which));
    // Cleaned before the lookup, so that "/a/x/../b" and "/a/b" share one entry in created.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!s.created.contains(folder)) {
        QDir().mkpath(folder);
        s.created.insert(folder);
    }
    return folder;
}

std::unique_ptr<AppPathService> AppFolders::setPathService(std::unique_ptr<AppPathService> service)
{
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    if (!service)
        service = std::make_unique<PlatformAppPaths>();
    // After the swap the parameter holds the old service, and returning it passes ownership to the
    // caller. The created set can stay, as it is keyed by path and not by service.
    std::swap(service, s.service);
    return service;
}

void AppFolders::setOverrideRoot(const QString& root)
{
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    s.overrideRoot = root;
    // A test may remove the folders between two roots.
    s.created.clear();
}

QString AppFolders::overrideRoot()
{
    FolderState& s = state();
    std::lock_guard lock(s.mutex);
    return s.overrideRoot;
}

} // namespace sq
