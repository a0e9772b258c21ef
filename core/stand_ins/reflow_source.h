#pragma once

// Stand-in for the reflow reader's geometry source, which the printed baselines fall back on
// for a page the table does not cover. It answers no page; the reflow reader replaces it.

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <memory>
#include <optional>

namespace sq {

struct ReflowWordUnit
{
    int surah = 0;
    int ayah = 0;
    int word = 0;
    double lineBaseline = 0; // page units
};

struct ReflowPageGeom
{
    double pageHeight = 0; // page units
    QList<ReflowWordUnit> wordUnits;
};

class ReflowSource
{
public:
    virtual ~ReflowSource() = default;
    virtual QFuture<std::optional<ReflowPageGeom>> page(int page);
};

// The shared source, created on first use.
ReflowSource& reflowSource();
// Replaces the shared source (null: the default again).
void installReflowSourceForTesting(std::unique_ptr<ReflowSource> source);

} // namespace sq
