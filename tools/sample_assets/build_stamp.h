#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::sample_assets {

// The digest of everything that decides the outputs: the builder itself and its input files.
// Throws std::runtime_error when an input cannot be read.
QByteArray inputDigest(const QString& toolBinary, const QStringList& inputs);

// The stamp file records the digest and the files written with it. The outputs are fresh
// when the stamp holds the same digest and every file it lists still exists.
bool outputsAreFresh(const QString& outRoot, const QByteArray& digest);
void writeStamp(const QString& outRoot, const QByteArray& digest, const QStringList& written);

} // namespace sq::sample_assets
