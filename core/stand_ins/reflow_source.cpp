/*
 * Keeps one replaceable geometry source, whose default answers each page with a null pointer.
 */
#include "core/stand_ins/reflow_source.h"

namespace sq {
namespace {

std::unique_ptr<ReflowSource>& slot()
{
    static std::unique_ptr<ReflowSource> source;
    return source;
}

} // namespace

QFuture<ReflowPageGeomPtr> ReflowSource::page(int)
{
    return QtFuture::makeReadyFuture(ReflowPageGeomPtr());
}

ReflowSource& reflowSource()
{
    // Checked on each call, so installing null brings the default back on the next use.
    if (!slot())
        slot() = std::make_unique<ReflowSource>();
    return *slot();
}

void installReflowSourceForTesting(std::unique_ptr<ReflowSource> source)
{
    // Destroys the previous source, so references obtained earlier from reflowSource() become
    // invalid.
    slot() = std::move(source);
}

} // namespace sq
