/*
 * Lets a build be skipped when nothing it depends on has changed. inputDigest hashes the tool and
 * its inputs, writeStamp saves that digest with the list of outputs, and outputsAreFresh compares
 * both with the state on disk. The stamp should be written last, since it vouches for the files it
 * lists.
 */
#include "tools/sample_assets/build_stamp.h"

#include "tools/sample_assets/output_folder.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <stdexcept>

namespace sq::sample_assets {
namespace {

const char kStampName[] = ".sample_assets.stamp";

} // namespace

QByteArray inputDigest(const QString& toolBinary, const QStringList& inputs)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : QStringList{toolBinary} + inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the input " + path.toStdString());
        // The path is hashed with the contents, so renaming an input changes the digest; the zero
        // byte marks where the path ends.
        hash.addData(path.toUtf8());
        hash.addData(QByteArray(1, '\0'));
        if (!hash.addData(&file))
            throw std::runtime_error("cannot read the input " + path.toStdString());
    }
    return hash.result().toHex();
}

bool outputsAreFresh(const QString& outRoot, const QByteArray& digest)
{
    QFile file(QDir(outRoot).filePath(QLatin1String(kStampName)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != digest)
        return false;
    // Empty pieces, such as the one after the final newline, are skipped.
    for (int i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty() && !QFile::exists(QDir(outRoot).filePath(QString::fromUtf8(lines[i]))))
            return false;
    }
    return true;
}

void writeStamp(const QString& outRoot, const QByteArray& digest, const QStringList& written)
{
    QByteArray stamp = digest + '\n';
    for (const QString& key : written)
        stamp += key.toUtf8() + '\n';
    OutputFolder(outRoot).write(QLatin1String(kStampName), stamp);
}

} // namespace sq::sample_assets
