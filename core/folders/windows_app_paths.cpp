/*
 * Answers a request for the documents folder with the cache folder and passes other requests
 * unchanged to the service it wraps, or to the platform one when given null.
 */
#include "core/folders/windows_app_paths.h"

namespace sq {

WindowsAppPaths::WindowsAppPaths(std::unique_ptr<AppPathService> base)
    : m_base(base ? std::move(base) : std::make_unique<PlatformAppPaths>())
{
}

QString WindowsAppPaths::folder(AppFolder which) const
{
    return m_base->folder(which == AppFolder::Documents ? AppFolder::Cache : which);
}

void WindowsAppPaths::install()
{
    // Setting null hands over the current service with its ownership; the platform one fills in
    // until the next line.
    std::unique_ptr<AppPathService> current = AppFolders::setPathService(nullptr);
    AppFolders::setPathService(std::make_unique<WindowsAppPaths>(std::move(current)));
}

} // namespace sq
