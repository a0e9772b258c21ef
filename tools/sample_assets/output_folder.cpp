/*
 * Stores assets under a root folder by way of a temporary file, and packs and unpacks gzip data in
 * memory with zlib. A write touches the list of keys only after the rename has succeeded, so a
 * failed write is not listed. That list is the state threads share, and one mutex guards it.
 * Failures surface as std::runtime_error.
 */
#include "tools/sample_assets/output_folder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <stdexcept>
#include <zlib.h>

namespace sq::sample_assets {

OutputFolder::OutputFolder(const QString& root) : m_root(root)
{
    // Creates the root itself with its missing parents; an existing folder counts as success.
    if (!m_root.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create " + root.toStdString());
}

void OutputFolder::write(const QString& key, const QByteArray& bytes) const
{
    const QString path = pathOf(key);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("cannot create the folder of " + path.toStdString());
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    // The flush pushes buffered bytes out, so a full disk shows here, while the old file is still
    // untouched.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        file.remove();
        throw std::runtime_error("cannot write " + temporary.toStdString());
    }
    file.close();
    // QFile::rename refuses to replace an existing file, so the old one has to go first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        throw std::runtime_error("cannot rename " + temporary.toStdString());
    // The lock covers the list alone, so files of different keys are written side by side.
    std::lock_guard lock(m_mutex);
    m_written.append(key);
}

QStringList OutputFolder::written() const
{
    std::lock_guard lock(m_mutex);
    QStringList keys = m_written;
    keys.sort();
    return keys;
}

QByteArray gzip(const QByteArray& data, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    gz_header header{};
    header.os = 255; // unknown: the same bytes on every system
    // zlib keeps this pointer, so the header must live until deflate has run.
    deflateSetHeader(&stream, &header);
    // The bound counts the header set above, so a single Z_FINISH call has room for the whole
    // stream.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(qsizetype(stream.total_out));
    return out;
}

QByteArray gunzip(const QByteArray& data)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        throw std::runtime_error("inflateInit2 failed");
    QByteArray out;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::runtime_error("malformed gzip stream");
        }
        out.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
        // Input used up with room left in the chunk means nothing more can come. A full chunk may
        // leave output pending, so the loop goes round again.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            throw std::runtime_error("gzip stream cut short");
        }
    }
    inflateEnd(&stream);
    return out;
}

} // namespace sq::sample_assets
