/*
 * Stores a plan as its ward starts and one end ayah, so each ward's end is derived from the start
 * after it. decode verifies the order before it builds the object, and rangeIn later turns ayahs
 * into positions of a given index.
 */
#include "packages/khatma_plan/khatma_wards.h"

#include "packages/khatma_plan/khatma_plan_error.h"

#include <QtCore/QStringList>

namespace sq {

KhatmaWards::KhatmaWards(QList<KhatmaAyah> starts, KhatmaAyah end)
    : m_starts(std::move(starts))
    , m_end(end)
{
    // Tests the member because the parameter has already been moved from. Order is not checked
    // here, so a direct caller must supply ascending starts.
    if (m_starts.isEmpty())
        throw KhatmaPlanError(QStringLiteral("a khatma has at least one ward"));
}

std::optional<KhatmaWards> KhatmaWards::decode(const QString& starts, const QString& end)
{
    if (starts.isEmpty())
        return std::nullopt;
    QList<KhatmaAyah> parsed;
    for (const QStringView piece : QStringView(starts).split(u',')) {
        const std::optional<KhatmaAyah> ayah = KhatmaAyah::parse(piece);
        if (!ayah || (!parsed.isEmpty() && !(*ayah > parsed.last())))
            return std::nullopt;
        parsed.append(*ayah);
    }
    const std::optional<KhatmaAyah> last = KhatmaAyah::parse(end);
    // The starts already ascend, so comparing with the last is enough; an equal end makes a final
    // ward of one ayah.
    if (!last || *last < parsed.last())
        return std::nullopt;
    return KhatmaWards(std::move(parsed), *last);
}

QString KhatmaWards::encodeStarts() const
{
    QStringList texts;
    texts.reserve(m_starts.size());
    for (const KhatmaAyah& start : m_starts)
        texts.append(start.text());
    return texts.join(u',');
}

std::optional<std::pair<int, int>> KhatmaWards::rangeIn(const KhatmaAyahIndex& index, int i) const
{
    if (i < 0 || i >= count())
        return std::nullopt;
    const std::optional<int> first = index.indexOf(m_starts.at(i));
    if (!first)
        return std::nullopt;
    if (i + 1 < count()) {
        const std::optional<int> next = index.indexOf(m_starts.at(i + 1));
        if (!next)
            return std::nullopt;
        // Subtracting in positions crosses surah borders without knowing any surah's length.
        return std::pair{*first, *next - 1};
    }
    const std::optional<int> last = index.indexOf(m_end);
    if (!last)
        return std::nullopt;
    return std::pair{*first, *last};
}

} // namespace sq
