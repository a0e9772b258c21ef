#pragma once

#include "core/folders/app_folders.h"

namespace sq {

// The Windows path service of this application: the documents folder is the application's
// own folder under the per-user local application data, the same folder as the cache folder,
// rather than the user's Documents folder. Every other folder is the base service's answer.
// The rule itself is portable; only start-up on Windows installs it.
class WindowsAppPaths final : public AppPathService
{
public:
    explicit WindowsAppPaths(std::unique_ptr<AppPathService> base);
    QString folder(AppFolder which) const override;

    // Wraps the process's current path service.
    static void install();

private:
    std::unique_ptr<AppPathService> m_base;
};

} // namespace sq
