#pragma once

// Stand-in for the reflow reader's geometry source, which the printed baselines fall back on
// for a page the table does not cover. It answers no page; the reflow reader replaces it.

#include "packages/mushaf_reflow/reflow_page.h"

#include <QtCore/QFuture>

#include <memory>

namespace sq {

class ReflowSource
{
public:
    virtual ~ReflowSource() = default;
    // The page's reflow geometry; null when the page cannot be reflowed.
    virtual QFuture<ReflowPageGeomPtr> page(int page);
};

// The shared source, created on first use.
ReflowSource& reflowSource();
// Replaces the shared source (null: the default again).
void installReflowSourceForTesting(std::unique_ptr<ReflowSource> source);

} // namespace sq
