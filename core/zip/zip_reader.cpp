/*
 * Opens an archive through minizip, lists its directory once, and later inflates single entries on
 * demand. The constructor records a position for each entry beside its public description, and
 * read() jumps to that position by index. extractTo() is read() with a file as the sink, so both
 * share the cap and the checksum test. All reads go through one minizip handle with one current
 * entry, so they must not overlap.
 */
#include "core/zip/zip_reader.h"

#include "core/zip/internal/qfile_io.h"

#include <QtCore/QFile>

#include <minizip/unzip.h>

#include <array>

namespace sq {

namespace {

constexpr uLong kUtf8NameFlag = 1u << 11;
constexpr int kUnixHost = 3;
// The bits of a Unix mode that hold the file type: 0120777 & 0170000 gives 0120000, a link.
constexpr uLong kModeMask = 0170000;
constexpr uLong kModeLink = 0120000;
constexpr uLong kModeDirectory = 0040000;
constexpr uLong kDosDirectory = 0x10;
constexpr qint64 kPiece = 64 * 1024;

} // namespace

// `positions` runs parallel to m_entries: the same index means the same entry in both. The
// destructor also closes the archive when the ZipReader constructor throws halfway, since m_handle
// is complete by then.
struct ZipReader::Handle
{
    unzFile file = nullptr;
    QList<unz64_file_pos> positions;
    ~Handle()
    {
        if (file)
            unzClose(file);
    }
};

ZipReader::ZipReader(const QString& path)
    : m_handle(std::make_unique<Handle>())
{
    zlib_filefunc64_def io = zip_internal::qfileFunctions();
    const QByteArray name = path.toUtf8();
    m_handle->file = unzOpen2_64(name.constData(), &io);
    if (!m_handle->file)
        throw ZipError(QStringLiteral("not a zip archive: ") + path);

    int rc = unzGoToFirstFile(m_handle->file);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        // The first call only fetches the sizes; the second fills a buffer of exactly the name's
        // length, without a terminator.
        if (unzGetCurrentFileInfo64(m_handle->file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw ZipError(QStringLiteral("broken zip directory"));
        QByteArray raw(qsizetype(info.size_filename), Qt::Uninitialized);
        if (unzGetCurrentFileInfo64(m_handle->file, &info, raw.data(), uLong(raw.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            throw ZipError(QStringLiteral("broken zip directory"));
        ZipEntryInfo entry;
        entry.name = info.flag & kUtf8NameFlag ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
        entry.compressedSize = qint64(info.compressed_size);
        entry.size = qint64(info.uncompressed_size);
        // The high byte of the version names the system that made the entry. Only for Unix do the
        // upper 16 bits of the attributes hold a mode; otherwise 0 matches neither type below.
        const uLong mode = (info.version >> 8) == kUnixHost ? (info.external_fa >> 16) : 0;
        entry.isSymlink = (mode & kModeMask) == kModeLink;
        entry.isDirectory = entry.name.endsWith(u'/') || entry.name.endsWith(u'\\') || (info.external_fa & kDosDirectory)
                            || (mode & kModeMask) == kModeDirectory;
        unz64_file_pos at{};
        unzGetFilePos64(m_handle->file, &at);
        m_handle->positions.append(at);
        m_entries.append(entry);
        rc = unzGoToNextFile(m_handle->file);
    }
    // The loop also ends on an error, and without this test a damaged directory would pass as a
    // shorter list.
    if (rc != UNZ_END_OF_LIST_OF_FILE)
        throw ZipError(QStringLiteral("broken zip directory"));
}

// Defined here because unique_ptr needs the complete Handle to delete it.
ZipReader::~ZipReader() = default;

qint64 ZipReader::read(int index, qint64 maxBytes, const std::function<bool(QByteArrayView piece)>& sink)
{
    if (index < 0 || index >= m_entries.size())
        throw ZipError(QStringLiteral("no such zip entry"));
    unz64_file_pos at = m_handle->positions[index];
    if (unzGoToFilePos64(m_handle->file, &at) != UNZ_OK || unzOpenCurrentFile(m_handle->file) != UNZ_OK)
        throw ZipError(QStringLiteral("zip entry not readable: ") + m_entries[index].name);
    std::array<char, kPiece> buffer;
    qint64 total = 0;
    QString failure;
    for (;;) {
        const int n = unzReadCurrentFile(m_handle->file, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            failure = QStringLiteral("broken zip entry: ");
            break;
        }
        if (n == 0)
            break;
        total += n;
        // Counts the bytes that really came out, not the declared size, and runs before the sink
        // so that it never gets more than `maxBytes`.
        if (total > maxBytes) {
            failure = QStringLiteral("zip entry past its cap: ");
            break;
        }
        if (!sink(QByteArrayView(buffer.data(), n))) {
            failure = QStringLiteral("zip entry not written: ");
            break;
        }
    }
    // Closing after the whole entry was read checks its CRC.
    const int closed = unzCloseCurrentFile(m_handle->file);
    // An earlier failure keeps its own reason.
    if (failure.isEmpty() && closed != UNZ_OK)
        failure = QStringLiteral("zip entry checksum differs: ");
    // Thrown only after the entry is closed, so the reader can go on to another one.
    if (!failure.isEmpty())
        throw ZipError(failure + m_entries[index].name);
    return total;
}

qint64 ZipReader::extractTo(int index, const QString& filePath, qint64 maxBytes)
{
    QFile out(filePath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ZipError(QStringLiteral("file not made: ") + filePath + QStringLiteral(" (") + out.errorString() + u')');
    const qint64 n = read(index, maxBytes, [&out](QByteArrayView piece) {
        return out.write(piece.data(), piece.size()) == piece.size();
    });
    // write() may only have filled QFile's buffer, so a full disk can first show here.
    if (!out.flush())
        throw ZipError(QStringLiteral("file not written: ") + filePath);
    return n;
}

} // namespace sq
