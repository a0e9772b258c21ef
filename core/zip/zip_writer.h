#pragma once

// Writes a ZIP archive: entries in the order added, deflated (or stored), UTF-8 names, one
// fixed time stamp, so the same entries always give the same bytes (the sample asset builder
// relies on that). It writes whatever name it is given; tests use that for hostile archives.

#include "core/zip/zip_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace sq {

class ZipWriter
{
public:
    // Throws ZipError when the file cannot be made.
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    enum class Kind { File, Directory, Symlink };

    // `level` 0 stores the bytes; 1..9 deflate. A symbolic link holds its target as its bytes.
    void add(const QString& name, const QByteArray& bytes, int level = 6, Kind kind = Kind::File);
    // Ends the archive (its directory); throws ZipError when it cannot be written.
    void close();

private:
    void* m_zip = nullptr;
};

} // namespace sq
