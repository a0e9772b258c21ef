#pragma once

// Blocks and runs travel through QML as opaque values: the views hand them on, the states
// beside them read them.

#include "features/mawsuah/data/mawsuah_article.h"

#include <QtCore/QMetaType>
#include <QtCore/QVariant>

namespace sq {

// Runs wrapped, so QML hands them on whole: a list it would turn into an array of its own.
struct MawsuahRunsValue
{
    MawsuahRuns runs;
};

} // namespace sq

Q_DECLARE_METATYPE(sq::MawsuahRunsValue)
Q_DECLARE_METATYPE(sq::MawsuahBlock)

namespace sq {

inline QVariant mawsuahRunsValue(const MawsuahRuns& runs)
{
    return QVariant::fromValue(MawsuahRunsValue{runs});
}

inline MawsuahRuns mawsuahRunsOf(const QVariant& value)
{
    return value.value<MawsuahRunsValue>().runs;
}

inline MawsuahBlock mawsuahBlockOf(const QVariant& value)
{
    return value.value<MawsuahBlock>();
}

} // namespace sq
