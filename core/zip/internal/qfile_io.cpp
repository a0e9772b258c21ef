/*
 * Gives minizip its file access through QFile. qfileFunctions() fills a table with the callbacks
 * above it, and minizip hands the QFile that openFile returns back to the others as `stream`. That
 * object lives on the heap until closeFile deletes it, so a successful open needs exactly one
 * close.
 */
#include "core/zip/internal/qfile_io.h"

#include <QtCore/QFile>
#include <QtCore/QString>

namespace sq::zip_internal {

namespace {

voidpf openFile(voidpf, const void* filename, int mode)
{
    auto* file = new QFile(QString::fromUtf8(static_cast<const char*>(filename)));
    QIODevice::OpenMode open;
    // Reading is tested first because minizip's mode for it also carries the EXISTING bit; in the
    // other order an archive opened for reading would be opened for writing too.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ)
        open = QIODevice::ReadOnly;
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING)
        open = QIODevice::ReadWrite;
    else
        open = QIODevice::ReadWrite | QIODevice::Truncate;
    if (!file->open(open)) {
        delete file;
        return nullptr;
    }
    return file;
}

uLong readFile(voidpf, voidpf stream, void* buf, uLong size)
{
    const qint64 n = static_cast<QFile*>(stream)->read(static_cast<char*>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}

uLong writeFile(voidpf, voidpf stream, const void* buf, uLong size)
{
    const qint64 n = static_cast<QFile*>(stream)->write(static_cast<const char*>(buf), qint64(size));
    return n < 0 ? 0 : uLong(n);
}

ZPOS64_T tellFile(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<QFile*>(stream)->pos());
}

long seekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<QFile*>(stream);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->pos();
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = file->size();
        break;
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    default:
        return -1;
    }
    // `offset` is unsigned, and the cast turns a wrapped negative back into one: 2^64 - 4 moves to
    // four bytes before `base`.
    return file->seek(base + qint64(offset)) ? 0 : -1;
}

int closeFile(voidpf, voidpf stream)
{
    auto* file = static_cast<QFile*>(stream);
    // close() returns nothing, so the flush before it is what tells minizip whether the buffered
    // bytes went out.
    const bool flushed = file->openMode() & QIODevice::WriteOnly ? file->flush() : true;
    file->close();
    delete file;
    return flushed ? 0 : -1;
}

int errorOf(voidpf, voidpf stream)
{
    return static_cast<QFile*>(stream)->error() == QFileDevice::NoError ? 0 : 1;
}

} // namespace

zlib_filefunc64_def qfileFunctions()
{
    zlib_filefunc64_def f{};
    f.zopen64_file = openFile;
    f.zread_file = readFile;
    f.zwrite_file = writeFile;
    f.ztell64_file = tellFile;
    f.zseek64_file = seekFile;
    f.zclose_file = closeFile;
    f.zerror_file = errorOf;
    f.opaque = nullptr;
    return f;
}

} // namespace sq::zip_internal
