#pragma once

// A read-only device over the byte range [offset, offset + length) of a file, so that an
// upload streams one slice of a file without holding it in memory.

#include <QtCore/QFile>
#include <QtCore/QIODevice>

namespace sq::net_internal {

class FileSliceDevice final : public QIODevice
{
public:
    // `length` -1 means to the end of the file.
    FileSliceDevice(const QString& path, qint64 offset, qint64 length, QObject* parent = nullptr);

    // Opens the file; false (with errorString) when it cannot be read or the slice lies
    // outside it.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile m_file;
    qint64 m_offset;
    qint64 m_length;
};

} // namespace sq::net_internal
