#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <mutex>

namespace sq::sample_assets {

// The folder the assets are written into, laid out by asset key ("assets/data/quran.db").
// Every file is written to its name plus ".tmp" and then renamed over the old one. Safe to
// use from several threads.
class OutputFolder
{
public:
    explicit OutputFolder(const QString& root);

    QString root() const { return m_root.absolutePath(); }
    QString pathOf(const QString& key) const { return m_root.absoluteFilePath(key); }

    // Throws std::runtime_error when the file cannot be written.
    void write(const QString& key, const QByteArray& bytes) const;
    // Keys of every file written so far, sorted.
    QStringList written() const;

private:
    QDir m_root;
    mutable std::mutex m_mutex;
    mutable QStringList m_written;
};

// A gzip stream with no name and a zero modification time, so equal input gives equal bytes.
QByteArray gzip(const QByteArray& data, int level = 9);
// Throws std::runtime_error on a malformed stream.
QByteArray gunzip(const QByteArray& data);

} // namespace sq::sample_assets
