/*
 * Builds an archive through minizip, one whole entry per add(). close() then writes the directory
 * and is the only way to learn whether that worked. m_zip is null once the archive is closed,
 * which makes add() throw and a second close() do nothing.
 */
#include "core/zip/zip_writer.h"

#include "core/zip/internal/qfile_io.h"

#include <minizip/zip.h>

namespace sq {

namespace {

constexpr uLong kUtf8Names = 1u << 11;
constexpr uLong kUnixMadeBy = 3;

} // namespace

ZipWriter::ZipWriter(const QString& path)
{
    zlib_filefunc64_def io = zip_internal::qfileFunctions();
    const QByteArray name = path.toUtf8();
    m_zip = zipOpen2_64(name.constData(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!m_zip)
        throw ZipError(QStringLiteral("zip not made: ") + path);
}

// Ends an archive that was never closed, but drops the result, as a destructor should not throw.
ZipWriter::~ZipWriter()
{
    if (m_zip)
        zipClose(static_cast<zipFile>(m_zip), nullptr);
}

void ZipWriter::add(const QString& name, const QByteArray& bytes, int level, Kind kind)
{
    if (!m_zip)
        throw ZipError(QStringLiteral("zip already closed"));
    zip_fileinfo info{};
    // 1 January 1980, the first day a ZIP time stamp can hold.
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    info.dosDate = 0;
    uLong mode = 0100644;
    if (kind == Kind::Directory)
        mode = 0040755;
    else if (kind == Kind::Symlink)
        mode = 0120777;
    // The Unix mode goes in the upper half, where ZipReader looks for it: 0040755 is 0x41ED, so a
    // directory gets 0x41ED0010 with the DOS flag added below.
    info.external_fa = mode << 16;
    if (kind == Kind::Directory)
        info.external_fa |= 0x10;
    const QByteArray utf8 = name.toUtf8();
    const int method = level == 0 ? 0 : Z_DEFLATED;
    auto* zip = static_cast<zipFile>(m_zip);
    // Negative window bits ask for raw deflate data without a zlib header, as ZIP requires.
    if (zipOpenNewFileInZip4_64(zip, utf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (kUnixMadeBy << 8) | 20,
                                kUtf8Names, bytes.size() >= 0xffffffffLL ? 1 : 0)
        != ZIP_OK)
        throw ZipError(QStringLiteral("zip entry not begun: ") + name);
    if (!bytes.isEmpty() && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) != ZIP_OK)
        throw ZipError(QStringLiteral("zip entry not written: ") + name);
    if (zipCloseFileInZip(zip) != ZIP_OK)
        throw ZipError(QStringLiteral("zip entry not ended: ") + name);
}

void ZipWriter::close()
{
    if (!m_zip)
        return;
    const int rc = zipClose(static_cast<zipFile>(m_zip), nullptr);
    // Cleared before the throw, because zipClose has released the handle even when it fails and
    // the destructor must not close it again.
    m_zip = nullptr;
    if (rc != ZIP_OK)
        throw ZipError(QStringLiteral("zip directory not written"));
}

} // namespace sq
