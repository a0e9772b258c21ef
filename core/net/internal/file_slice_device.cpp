/*
 * Maps positions 0 to m_length onto a window of the file: open fixes the window and moves the file
 * to its start, then seek and readData keep the file's own position inside it.
 */
#include "core/net/internal/file_slice_device.h"

namespace sq::net_internal {

FileSliceDevice::FileSliceDevice(const QString& path, qint64 offset, qint64 length, QObject* parent)
    : QIODevice(parent)
    , m_file(path)
    , m_offset(offset)
    , m_length(length)
{
}

bool FileSliceDevice::open(OpenMode mode)
{
    if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly)) {
        setErrorString(m_file.errorString());
        return false;
    }
    const qint64 fileSize = m_file.size();
    // A file of 100 bytes with offset 40 and length -1 gives a slice of 60.
    if (m_length < 0)
        m_length = fileSize - m_offset;
    if (m_offset < 0 || m_length < 0 || m_offset + m_length > fileSize || !m_file.seek(m_offset)) {
        setErrorString(QStringLiteral("the slice lies outside the file"));
        m_file.close();
        return false;
    }
    return QIODevice::open(mode);
}

void FileSliceDevice::close()
{
    QIODevice::close();
    m_file.close();
}

bool FileSliceDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > m_length || !m_file.seek(m_offset + pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 FileSliceDevice::readData(char* data, qint64 maxSize)
{
    // Counts from the file's own position, since QIODevice's buffering can read ahead of pos().
    const qint64 left = m_length - (m_file.pos() - m_offset);
    if (left <= 0)
        return 0;
    return m_file.read(data, qMin(maxSize, left));
}

} // namespace sq::net_internal
