#pragma once

// The check a picked video passes before it becomes a draft, and the compressor the composer
// cancels. Videos are sent as picked: nothing is re-encoded, and only the size is checked.

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <variant>

namespace sq {

struct SupportVideoReady
{
    QString file;
    QString name;
    QString type;
    // The check made a copy of its own, which the composer deletes once it is not needed.
    bool temporary = false;
};
struct SupportVideoTooLarge
{
    qint64 size = 0;
};
struct SupportVideoCancelled
{
};
using SupportVideoOutcome = std::variant<SupportVideoReady, SupportVideoTooLarge, SupportVideoCancelled>;

// The same file, name and type when it is at most 95 MiB, else its size; fails when the
// file's length cannot be read. The cancellation test is not consulted (there is no work to
// stop).
QFuture<SupportVideoOutcome> prepareSupportVideo(const QString& file, const std::function<bool()>& cancelled,
                                                 const QString& name, const QString& type);

// Nothing is compressed, so there is nothing to cancel: finishes at once.
struct PluginSupportVideoCompressor
{
    static QFuture<void> cancel();
};

} // namespace sq
