#pragma once

// Reads a ZIP archive from a file: its directory (names, sizes, directory and link flags) and
// one entry at a time, inflated and streamed to a sink in pieces, so an archive is never held
// in memory whole. Nothing here trusts the archive: names are reported as stored (the caller
// checks them with zip_entry_names.h before they become paths), declared sizes are only a
// hint, and an entry's bytes stop at the caller's cap however large it claims to be.

#include "core/platform/error.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace sq {

// A file that is no ZIP archive, a broken entry (bad data, a checksum that does not match), an
// entry past its cap, or a sink or file that failed.
SQ_DECLARE_ERROR(ZipError);

struct ZipEntryInfo
{
    // As stored: UTF-8 when the entry says so, else code page 437 read as Latin-1; a NUL in the
    // stored name is kept as U+0000.
    QString name;
    qint64 compressedSize = 0;
    qint64 size = 0; // declared by the archive
    bool isDirectory = false;
    // A symbolic link (a Unix mode of S_IFLNK in the external attributes).
    bool isSymlink = false;
};

class ZipReader
{
public:
    // Throws ZipError when the file cannot be opened or holds no ZIP directory.
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // In the order of the archive's directory.
    const QList<ZipEntryInfo>& entries() const { return m_entries; }

    // Inflates entry `index` into `sink`, piece by piece; returns the bytes given. Throws
    // ZipError when the data is broken, its checksum differs, more than `maxBytes` come out, or
    // the sink answers false.
    qint64 read(int index, qint64 maxBytes, const std::function<bool(QByteArrayView piece)>& sink);
    // The entry into a file (created or truncated), under the same cap.
    qint64 extractTo(int index, const QString& filePath, qint64 maxBytes);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QList<ZipEntryInfo> m_entries;
};

} // namespace sq
