/*
 * Checks a picked video by its file size alone, without opening it, and answers through a future.
 */
#include "packages/app_support/chat/support_video.h"

#include "core/async/co_future.h"
#include "core/async/ready_future.h"
#include "core/platform/error.h"
#include "packages/app_support/support_models.h"

#include <QtCore/QFileInfo>

namespace sq {

QFuture<SupportVideoOutcome> prepareSupportVideo(const QString& file, const std::function<bool()>&,
                                                 const QString& name, const QString& type)
{
    const QFileInfo info(file);
    // A missing path or a directory fails the future instead of giving an outcome.
    if (!info.isFile())
        return QtFuture::makeExceptionalFuture<SupportVideoOutcome>(Error(QStringLiteral("video not readable")));
    const qint64 size = info.size();
    // A file of exactly the limit still passes.
    if (size > supportMaxBytes(SupportFileKind::video))
        return readyFuture(SupportVideoOutcome(SupportVideoTooLarge{size}));
    // Not temporary: the path is the picked file itself, which the composer must not delete.
    return readyFuture(SupportVideoOutcome(SupportVideoReady{file, name, type, false}));
}

QFuture<void> PluginSupportVideoCompressor::cancel()
{
    return doneFuture();
}

} // namespace sq
