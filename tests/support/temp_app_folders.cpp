#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace sq::testing {

TempAppFolders::TempAppFolders()
    : m_root(QDir::temp().filePath(QStringLiteral("sq-test-XXXXXX")))
{
    if (!m_root.isValid())
        return;
    QDir dir(m_root.path());
    for (const char* name : {"app-support", "documents", "cache", "temporary"})
        dir.mkpath(QString::fromLatin1(name));
}

QString TempAppFolders::file(const QString& relativePath) const
{
    const QString path = m_root.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace sq::testing
