#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace sq::testing {

// A throw-away tree of the four application folders for one test. The tree and everything
// in it is removed when the object goes away.
class TempAppFolders
{
public:
    TempAppFolders();

    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    QString appSupport() const { return m_root.filePath(QStringLiteral("app-support")); }
    QString documents() const { return m_root.filePath(QStringLiteral("documents")); }
    QString cache() const { return m_root.filePath(QStringLiteral("cache")); }
    QString temporary() const { return m_root.filePath(QStringLiteral("temporary")); }

    // Path of a file under the root; the folders leading to it are created.
    QString file(const QString& relativePath) const;

private:
    QTemporaryDir m_root;
};

} // namespace sq::testing
