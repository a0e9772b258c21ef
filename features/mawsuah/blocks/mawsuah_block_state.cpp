/*
 * Turns one block and a few display settings into the values a view binds to. Each setter stores
 * its input and emits the one signal that all properties share, so a single change makes bindings
 * read every derived value again. The getters unpack m_block through blockIn on each call and
 * cache nothing, so the inputs may be set in any order. Without a block they fall back to empty,
 * zero or the plain settings.
 */
#include "features/mawsuah/blocks/mawsuah_block_state.h"

#include "core/numerals/numerals.h"
#include "features/mawsuah/blocks/mawsuah_block_values.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"

namespace sq {

namespace {

constexpr double kHeadingLineHeight = 1.6;

// Checks the type first because QVariant::value() gives a default-constructed block on a mismatch,
// which the getters could not tell from a real one.
std::optional<MawsuahBlock> blockIn(const QVariant& value)
{
    if (!value.canConvert<MawsuahBlock>())
        return std::nullopt;
    return mawsuahBlockOf(value);
}

} // namespace

MawsuahBlockState::MawsuahBlockState(QObject* parent) : QObject(parent) {}

void MawsuahBlockState::setBlock(const QVariant& block)
{
    // Stored without the comparison the other setters make, so assigning an equal block still
    // notifies.
    m_block = block;
    emit changed();
}

void MawsuahBlockState::setChrome(const MushafChrome& chrome)
{
    if (chrome == m_chrome)
        return;
    m_chrome = chrome;
    emit changed();
}

void MawsuahBlockState::setFontSize(double size)
{
    // The comparison is relative: 19 to 19.5 counts as a change, floating-point noise does not.
    if (qFuzzyCompare(size, m_fontSize))
        return;
    m_fontSize = size;
    emit changed();
}

void MawsuahBlockState::setJustify(bool on)
{
    if (on == m_justify)
        return;
    m_justify = on;
    emit changed();
}

void MawsuahBlockState::setFirst(bool first)
{
    if (first == m_first)
        return;
    m_first = first;
    emit changed();
}

void MawsuahBlockState::setHighlight(const QString& highlight)
{
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    emit changed();
}

void MawsuahBlockState::setEasternNumerals(bool eastern)
{
    if (eastern == m_eastern)
        return;
    m_eastern = eastern;
    emit changed();
}

QString MawsuahBlockState::kind() const
{
    const auto block = blockIn(m_block);
    if (!block)
        return {};
    switch (block->kind) {
    case MawsuahBlockKind::heading: return QStringLiteral("heading");
    case MawsuahBlockKind::paragraph: return QStringLiteral("paragraph");
    case MawsuahBlockKind::quote: return QStringLiteral("quote");
    case MawsuahBlockKind::poetry: return QStringLiteral("poetry");
    case MawsuahBlockKind::crossReference: return QStringLiteral("crossReference");
    case MawsuahBlockKind::list: return QStringLiteral("list");
    case MawsuahBlockKind::table: return QStringLiteral("table");
    }
    // Reached only by a value outside the cases above; with no default label, compilers can warn
    // when a new kind is left out.
    return {};
}

int MawsuahBlockState::level() const
{
    const auto block = blockIn(m_block);
    return block ? block->level : 0;
}

QVariant MawsuahBlockState::runs() const
{
    const auto block = blockIn(m_block);
    // No block gives an invalid QVariant, while a block with empty runs still gives a valid
    // wrapper.
    return block ? mawsuahRunsValue(block->runs) : QVariant();
}

// At a font size of 19, a quote's runs are 18, a cross reference's 17 and the rest 19.
double MawsuahBlockState::runsSize() const
{
    const auto block = blockIn(m_block);
    if (!block)
        return m_fontSize;
    if (block->kind == MawsuahBlockKind::quote)
        return m_fontSize - 1;
    if (block->kind == MawsuahBlockKind::crossReference)
        return m_fontSize - 2;
    return m_fontSize;
}

// Poetry and cross references are settled before m_justify is read, so the setting has no effect
// on them.
QString MawsuahBlockState::align() const
{
    const auto block = blockIn(m_block);
    if (block && block->kind == MawsuahBlockKind::poetry)
        return QStringLiteral("center");
    if (block && block->kind == MawsuahBlockKind::crossReference)
        return QStringLiteral("start");
    return m_justify ? QStringLiteral("justify") : QStringLiteral("start");
}

double MawsuahBlockState::spaceAbove() const
{
    const auto block = blockIn(m_block);
    if (!block)
        return 0;
    switch (block->kind) {
    // Being first outranks the level: a level 1 heading gets 8 at the start and 26 further on,
    // where other levels get 16.
    case MawsuahBlockKind::heading: return m_first ? 8 : block->level == 1 ? 26 : 16;
    case MawsuahBlockKind::paragraph: return 6;
    case MawsuahBlockKind::list: return 4;
    // A table without rows takes no space here or in spaceBelow, so it leaves no gap.
    case MawsuahBlockKind::table: return block->rows.isEmpty() ? 0 : 12;
    // Quotes, poetry and cross references.
    default: return 8;
    }
}

double MawsuahBlockState::spaceBelow() const
{
    const auto block = blockIn(m_block);
    if (!block)
        return 0;
    switch (block->kind) {
    case MawsuahBlockKind::heading: return 8;
    case MawsuahBlockKind::paragraph: return 6;
    case MawsuahBlockKind::list: return 4;
    case MawsuahBlockKind::table: return block->rows.isEmpty() ? 0 : 12;
    default: return 8;
    }
}

bool MawsuahBlockState::divider() const
{
    const auto block = blockIn(m_block);
    // The same case in which spaceAbove gives 26, so the two conditions should change together.
    return block && block->kind == MawsuahBlockKind::heading && block->level == 1 && !m_first;
}

QString MawsuahBlockState::headingText() const
{
    const auto block = blockIn(m_block);
    return block && block->kind == MawsuahBlockKind::heading ? mawsuahPlainText(block->runs) : QString();
}

QString MawsuahBlockState::headingHtml() const
{
    const auto block = blockIn(m_block);
    if (!block || block->kind != MawsuahBlockKind::heading)
        return {};
    // Starting values for level 3 and deeper. With a font size of 19, level 1 becomes 24, level 2
    // becomes 21 and the others stay at 19 with weight 600.
    double size = m_fontSize;
    int weight = 600;
    QColor color = m_chrome.textSecondary();
    if (block->level == 1) {
        size += 5;
        weight = 700;
        color = m_chrome.primary();
    } else if (block->level == 2) {
        size += 2;
        weight = 700;
        color = m_chrome.textPrimary();
    }
    MawsuahRichText text;
    text.base = mawsuahStyleAt(AppTextStyles::bookText(size, kHeadingLineHeight), size, weight, color);
    text.highlightColor = m_chrome.accent();
    // Fades only the copy held by text; the chrome's accent stays as it is.
    text.highlightColor.setAlphaF(0.3);
    // Needs text.base already set, since the pieces are built from that style.
    text.pieces = highlightedSpan(mawsuahPlainText(block->runs), text.base, m_highlight);
    return text.html();
}

QVariantList MawsuahBlockState::items() const
{
    QVariantList out;
    const auto block = blockIn(m_block);
    if (!block)
        return out;
    for (const MawsuahRuns& item : block->items)
        out.append(mawsuahRunsValue(item));
    return out;
}

QStringList MawsuahBlockState::markers() const
{
    QStringList out;
    const auto block = blockIn(m_block);
    if (!block)
        return out;
    // One marker per item, bullets included, so index i here matches index i of items(). The
    // numbers start at 1.
    for (qsizetype i = 0; i < block->items.size(); ++i)
        out.append(block->ordered ? formatNumerals(QString::number(i + 1), m_eastern) + u'.' : QStringLiteral("•"));
    return out;
}

} // namespace sq
