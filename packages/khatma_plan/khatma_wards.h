#pragma once

// A plan's wards as stored (the ward starts and the scope's end ayah) and a ward's page span.

#include "packages/khatma_plan/khatma_ayah_index.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

class KhatmaWards
{
public:
    // At least one start (else KhatmaPlanError "a khatma has at least one ward"), strictly
    // ascending, the end not before the last.
    KhatmaWards(QList<KhatmaAyah> starts, KhatmaAyah end);

    // "1:1,2:142,…" and the end ayah; none when a piece does not parse, the starts do not
    // ascend strictly, or the end lies before the last start.
    static std::optional<KhatmaWards> decode(const QString& starts, const QString& end);
    QString encodeStarts() const;

    const QList<KhatmaAyah>& starts() const { return m_starts; }
    const KhatmaAyah& end() const { return m_end; }
    int count() const { return int(m_starts.size()); }
    // Ward i's positions, to the ayah before the next start (the end for the last ward); none
    // when an ayah is missing from the index or i is not a ward.
    std::optional<std::pair<int, int>> rangeIn(const KhatmaAyahIndex& index, int i) const;

private:
    QList<KhatmaAyah> m_starts;
    KhatmaAyah m_end;
};

// The pages of one ward: the page its first ayah begins on to the page its last ayah ends on.
struct KhatmaWardPages
{
    int first = 0;
    int last = 0;

    // "f-l".
    QString text() const { return QString::number(first) + u'-' + QString::number(last); }
    friend bool operator==(const KhatmaWardPages&, const KhatmaWardPages&) = default;
};

} // namespace sq
