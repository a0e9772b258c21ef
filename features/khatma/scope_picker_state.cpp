/*
 * Keeps one from/to pair for each scope kind the user has visited, so going back to a kind finds
 * its earlier pick. The wheel handlers turn an item, counted from 0, into a number or an ayah
 * position and pass it to set(), which keeps the pair in order, stores it and asks the opposite
 * wheels to follow when their end was pushed. choice() hands the current kind's pair to
 * ScopeChoice::range(), from which description() builds its text.
 */
#include "features/khatma/scope_picker_state.h"

#include "core/numerals/numerals.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QString numeral(int n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

// The lookups dereference the mushaf without a check, so it must not be null. Only the initial
// kind gets a stored pick here; the others start from defaultPick().
ScopePickerState::ScopePickerState(std::shared_ptr<const KhatmaMushaf> mushaf, ScopeChoice initial, QObject* parent)
    : QObject(parent)
    , m_mushaf(std::move(mushaf))
    , m_kind(initial.kind)
{
    m_picks.insert(int(initial.kind), {initial.from, initial.to});
}

// kindIndex() and chooseKind() work with positions in this list, and chips() follows the same
// order, so a kind added or moved here needs the same change there.
const QList<KhatmaScopeKind>& ScopePickerState::kinds()
{
    static const QList<KhatmaScopeKind> order{KhatmaScopeKind::Quran, KhatmaScopeKind::Juz, KhatmaScopeKind::Hizb,
                                              KhatmaScopeKind::Rub, KhatmaScopeKind::Thumn, KhatmaScopeKind::Surah,
                                              KhatmaScopeKind::Ayahs};
    return order;
}

QStringList ScopePickerState::chips() const
{
    return {u"القرآن كاملًا"_s, u"جزء أو أجزاء"_s, u"حزب أو أحزاب"_s, u"ربع أو أرباع"_s,
            u"ثمن أو أثمان"_s, u"سورة أو سور"_s,   u"من آية إلى آية"_s};
}

int ScopePickerState::kindIndex() const
{
    return int(kinds().indexOf(m_kind));
}

QString ScopePickerState::kindKey() const
{
    return khatmaScopeKindKey(m_kind);
}

ScopeChoice ScopePickerState::choice() const
{
    const auto [from, to] = pick(m_kind);
    return {m_kind, from, to};
}

std::pair<int, int> ScopePickerState::pick(KhatmaScopeKind kind) const
{
    const auto it = m_picks.constFind(int(kind));
    return it != m_picks.cend() ? *it : defaultPick(kind);
}

std::pair<int, int> ScopePickerState::defaultPick(KhatmaScopeKind kind) const
{
    const KhatmaAyahIndex& index = m_mushaf->index();
    switch (kind) {
    case KhatmaScopeKind::Juz: return {30, 30};
    case KhatmaScopeKind::Ayahs:
        // Ayah picks are index positions, not numbers, so surah 78 from its first ayah to its 40th
        // is looked up; an ayah the index lacks falls back to position 0.
        return {index.indexOf({78, 1}).value_or(0), index.indexOf({78, 40}).value_or(0)};
    default: return {1, 1};
    }
}

int ScopePickerState::countOf(KhatmaScopeKind kind) const
{
    // Surahs and ayahs need their own cases because thumunsPer() gives 0 for them.
    switch (kind) {
    case KhatmaScopeKind::Surah: return 114;
    case KhatmaScopeKind::Ayahs: return m_mushaf->index().size();
    case KhatmaScopeKind::Quran: return 0;
    default: return m_mushaf->index().divisionCount(ScopeChoice::thumunsPer(kind));
    }
}

KhatmaAyah ScopePickerState::ayahAt(int position) const
{
    const KhatmaAyahIndex& index = m_mushaf->index();
    // An empty index has no ayah to return, and the clamp below would get an upper bound of -1.
    if (index.size() == 0)
        return {1, 1};
    return index[std::clamp(position, 0, index.size() - 1)];
}

QString ScopePickerState::description() const
{
    const std::optional<std::pair<int, int>> range = choice().range(m_mushaf->index());
    if (!range)
        return {};
    const KhatmaAyah first = m_mushaf->index()[range->first];
    const KhatmaAyah last = m_mushaf->index()[range->second];
    if (m_mushaf->describe(first, last) == u"القرآن كاملًا")
        return u"من الفاتحة إلى الناس"_s;
    // Passing the same ayah twice makes a range of one, so each end gets its own label.
    return u"من "_s + m_mushaf->rangeLabel(first, first) + u" إلى "_s + m_mushaf->rangeLabel(last, last);
}

QString ScopePickerState::label(int n) const
{
    switch (m_kind) {
    case KhatmaScopeKind::Surah: return surahLabel(n);
    case KhatmaScopeKind::Rub:
    case KhatmaScopeKind::Thumn:
        // The product is the division's first thumun counted from 0: rub 3 begins at thumun 4,
        // thumn 3 at thumun 2.
        return numeral(n) + u" · "_s + m_mushaf->thumunName((n - 1) * ScopeChoice::thumunsPer(m_kind));
    default: return numeral(n);
    }
}

QString ScopePickerState::surahLabel(int n) const
{
    return numeral(n) + u" · "_s + m_mushaf->surah(n);
}

int ScopePickerState::ayahCount(int surah) const
{
    return m_mushaf->index().ayahCount(surah);
}

QString ScopePickerState::ayahLabel(int n) const
{
    return u"آية "_s + numeral(n);
}

void ScopePickerState::chooseKind(int index)
{
    if (index < 0 || index >= kinds().size() || kinds().at(index) == m_kind)
        return;
    // The old wheels are dropped while m_kind still names the old kind, and changed() follows only
    // when the new kind has a pick to show.
    ++m_wheelsGeneration;
    emit wheelsDropped();
    m_kind = kinds().at(index);
    if (!m_picks.contains(int(m_kind)))
        m_picks.insert(int(m_kind), defaultPick(m_kind));
    emit changed();
}

void ScopePickerState::chooseFrom(int item)
{
    set(m_kind, item + 1, std::nullopt);
}

void ScopePickerState::chooseTo(int item)
{
    set(m_kind, std::nullopt, item + 1);
}

void ScopePickerState::chooseShortcut(int juz)
{
    // Both ends change at once, so this stores the pair itself instead of going through set(). It
    // writes the juz pick whatever kind is current, and juz 30 sends both wheels to item 29.
    m_picks.insert(int(KhatmaScopeKind::Juz), {juz, juz});
    emit changed();
    emit wheelMoveRequested(u"juz-from"_s, juz - 1);
    emit wheelMoveRequested(u"juz-to"_s, juz - 1);
}

// The from side takes the surah's first ayah and the to side its last, so choosing the same surah
// on both sides covers it whole.
void ScopePickerState::chooseSurah(bool fromRow, int item)
{
    const std::optional<std::pair<int, int>> surah = m_mushaf->index().surahRange(item + 1);
    if (!surah)
        return;
    if (fromRow)
        set(KhatmaScopeKind::Ayahs, surah->first, std::nullopt);
    else
        set(KhatmaScopeKind::Ayahs, std::nullopt, surah->second);
}

void ScopePickerState::chooseAyah(bool fromRow, int item)
{
    // The item counts ayahs within that side's surah, so the two together give the position in the
    // whole index. An ayah the surah does not have changes nothing.
    const int surah = fromRow ? fromSurah() : toSurah();
    const std::optional<int> position = m_mushaf->index().indexOf({surah, item + 1});
    if (!position)
        return;
    if (fromRow)
        set(KhatmaScopeKind::Ayahs, *position, std::nullopt);
    else
        set(KhatmaScopeKind::Ayahs, std::nullopt, *position);
}

void ScopePickerState::set(KhatmaScopeKind kind, std::optional<int> from, std::optional<int> to)
{
    const auto [oldFrom, oldTo] = pick(kind);
    int newFrom = from.value_or(oldFrom);
    int newTo = to.value_or(oldTo);
    // The end just moved stays and the other gives way: from 5 to 10, moving the start to 12 gives
    // 12 to 12, and moving the end to 3 gives 3 to 3.
    if (from && newTo < newFrom)
        newTo = newFrom;
    if (to && newTo < newFrom)
        newFrom = newTo;
    m_picks.insert(int(kind), {newFrom, newTo});
    emit changed();

    // Bring the other side's wheels along.
    if (kind == KhatmaScopeKind::Ayahs) {
        // Sent only when the other end was really pushed. The ayah wheel's key carries its surah
        // number, and items count from 0: landing on 78:5 asks for item 77 on the surah wheel and
        // item 4 on "ayahs-to-ayah-78".
        if (from && newTo != oldTo) {
            const KhatmaAyah ayah = ayahAt(newTo);
            emit wheelMoveRequested(u"ayahs-to-surah"_s, ayah.surah - 1);
            emit wheelMoveRequested(u"ayahs-to-ayah-"_s + QString::number(ayah.surah), ayah.ayah - 1);
        }
        if (to && newFrom != oldFrom) {
            const KhatmaAyah ayah = ayahAt(newFrom);
            emit wheelMoveRequested(u"ayahs-from-surah"_s, ayah.surah - 1);
            emit wheelMoveRequested(u"ayahs-from-ayah-"_s + QString::number(ayah.surah), ayah.ayah - 1);
        }
        return;
    }
    const QString key = khatmaScopeKindKey(kind);
    // Division and surah picks are numbers from 1, so one wheel a side is enough and number 12 is
    // item 11.
    if (from && newTo != oldTo)
        emit wheelMoveRequested(key + u"-to"_s, newTo - 1);
    if (to && newFrom != oldFrom)
        emit wheelMoveRequested(key + u"-from"_s, newFrom - 1);
}

} // namespace sq
