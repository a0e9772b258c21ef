#pragma once

#include <QtCore/QString>

#include <memory>

namespace sq {

enum class AppFolder {
    Support,   // application support: stores, databases, packs
    Documents, // the user's documents of this application
    Cache,     // re-creatable data
    Temporary, // scratch files
    Downloads, // where files the user keeps from a share land (the desktop's share layer)
};

// Answers where each application folder is. The platform one asks QStandardPaths, with the
// organisation "Zaytunhaus" and the application "Sadafiyyah Quran" that the host sets.
class AppPathService
{
public:
    virtual ~AppPathService() = default;
    virtual QString folder(AppFolder which) const = 0;
};

// QStandardPaths: support = AppDataLocation; cache = AppLocalDataLocation on Windows (the
// application's folder under the per-user local application data), CacheLocation elsewhere;
// documents = DocumentsLocation; temporary = TempLocation; downloads = DownloadLocation.
class PlatformAppPaths final : public AppPathService
{
public:
    QString folder(AppFolder which) const override;
};

// The application folders of the process. Each answer is an absolute path of a folder that
// exists (it is created on first use). Thread-safe.
class AppFolders
{
public:
    static QString appSupport() { return path(AppFolder::Support); }
    static QString documents() { return path(AppFolder::Documents); }
    static QString cache() { return path(AppFolder::Cache); }
    static QString temporary() { return path(AppFolder::Temporary); }
    static QString downloads() { return path(AppFolder::Downloads); }
    static QString path(AppFolder which);

    // Replaces the path service (WindowsAppPaths::install does this); null restores the
    // platform one. Returns the one it replaced.
    static std::unique_ptr<AppPathService> setPathService(std::unique_ptr<AppPathService> service);

    // Tests: every folder under one root, as root/"app-support", "documents", "cache",
    // "temporary" and "downloads"; it takes precedence over the path service. Empty turns it off.
    static void setOverrideRoot(const QString& root);
    static QString overrideRoot();
};

} // namespace sq
