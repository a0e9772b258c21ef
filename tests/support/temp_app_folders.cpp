/*
 * Builds the five folders in a temporary directory and makes it AppFolders' root, keeping the
 * earlier override so that the destructor can put it back.
 */
#include "tests/support/temp_app_folders.h"

#include "core/folders/app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace sq::testing {

TempAppFolders::TempAppFolders()
    : m_root(QDir::temp().filePath(QStringLiteral("sq-test-XXXXXX")))
{
    if (!m_root.isValid())
        return;
    QDir dir(m_root.path());
    for (const char* name : {"app-support", "documents", "cache", "temporary", "downloads"})
        dir.mkpath(QString::fromLatin1(name));
    m_previousRoot = AppFolders::overrideRoot();
    AppFolders::setOverrideRoot(m_root.path());
}

TempAppFolders::~TempAppFolders()
{
    // Runs before m_root deletes the tree, so AppFolders stops pointing there first.
    if (m_root.isValid())
        AppFolders::setOverrideRoot(m_previousRoot);
}

QString TempAppFolders::file(const QString& relativePath) const
{
    const QString path = m_root.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace sq::testing
