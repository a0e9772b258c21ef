#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace sq::testing {

// A throw-away tree of the five application folders for one test, installed as the
// process's application folders (sq::AppFolders) while it lives. The tree and everything in
// it is removed when the object goes away, and the folders that were in force come back.
class TempAppFolders
{
public:
    TempAppFolders();
    ~TempAppFolders();
    TempAppFolders(const TempAppFolders&) = delete;
    TempAppFolders& operator=(const TempAppFolders&) = delete;

    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    QString appSupport() const { return m_root.filePath(QStringLiteral("app-support")); }
    QString documents() const { return m_root.filePath(QStringLiteral("documents")); }
    QString cache() const { return m_root.filePath(QStringLiteral("cache")); }
    QString temporary() const { return m_root.filePath(QStringLiteral("temporary")); }
    QString downloads() const { return m_root.filePath(QStringLiteral("downloads")); }

    // Path of a file under the root; the folders leading to it are created.
    QString file(const QString& relativePath) const;

private:
    QTemporaryDir m_root;
    QString m_previousRoot;
};

} // namespace sq::testing
