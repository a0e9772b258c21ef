/*
 * Keeps a card's section list, its connection to the tray and its revision in step. Each setter
 * that changes something goes through rebind, which replaces list and connection together and then
 * notifies. Later section signals pass through onSection, which lets through only the bound ones.
 * Loading, emptiness and values are not stored but read from the tray on each call.
 */
#include "features/quran/tray/tray_card_sections.h"

#include "features/quran/tray/ayah_tray_state.h"

#include <algorithm>

namespace sq {

bool traySectionHoldsNothing(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().trimmed().isEmpty();
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // A number alone is no content, so a map with a total of 5 beside an empty list still
        // holds nothing.
        return true;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        // Only the length counts: a list with one blank text is content.
        return value.toList().isEmpty();
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        // An empty map passes too, since all_of is true over no elements.
        return std::all_of(map.cbegin(), map.cend(), [](const QVariant& v) { return traySectionHoldsNothing(v); });
    }
    default:
        return false;
    }
}

TrayCardSections::TrayCardSections(QObject* parent)
    : QObject(parent)
{
}

QObject* TrayCardSections::trayObject() const
{
    return m_tray.data();
}

void TrayCardSections::setTray(QObject* tray)
{
    // An object of another type casts to null and unbinds the card.
    AyahTrayState* state = qobject_cast<AyahTrayState*>(tray);
    if (m_tray == state)
        return;
    m_tray = state;
    rebind();
}

void TrayCardSections::setTool(int tool)
{
    if (m_tool == tool)
        return;
    m_tool = tool;
    rebind();
}

void TrayCardSections::setMerged(bool merged)
{
    if (m_merged == merged)
        return;
    m_merged = merged;
    rebind();
}

void TrayCardSections::rebind()
{
    // The old connection goes first; otherwise each rebind would add one more call to onSection
    // for a single signal.
    disconnect(m_connection);
    m_sections.clear();
    if (m_tool >= 0 && m_tool < kTrayToolCount) {
        const TrayTool tool = TrayTool(m_tool);
        m_sections = m_merged ? traySectionsOfAll({tool}) : traySectionsOf(tool);
    }
    if (m_tray && !m_sections.isEmpty())
        m_connection = connect(m_tray, &AyahTrayState::sectionChanged, this, &TrayCardSections::onSection);
    emit bindingChanged();
    // A rebind moves the revision as well, so a card given another tool reads its body again.
    ++m_revision;
    emit revisionChanged();
}

void TrayCardSections::onSection(TraySection section)
{
    if (!m_sections.contains(section))
        return;
    ++m_revision;
    emit revisionChanged();
}

QVariantList TrayCardSections::sectionsValue() const
{
    QVariantList out;
    for (TraySection s : m_sections)
        out << int(s);
    return out;
}

bool TrayCardSections::loading() const
{
    if (!m_tray)
        return false;
    return std::any_of(m_sections.cbegin(), m_sections.cend(),
                       [this](TraySection s) { return m_tray->sectionLoading(s); });
}

bool TrayCardSections::sectionLoading(int section) const
{
    if (!m_tray || section < 0 || section >= kTraySectionCount)
        return false;
    return m_tray->sectionLoading(TraySection(section));
}

bool TrayCardSections::empty() const
{
    // Not empty while loading, so a card does not report nothing too early. A tool without
    // sections counts as empty.
    if (!m_tray || loading())
        return false;
    return std::all_of(m_sections.cbegin(), m_sections.cend(),
                       [this](TraySection s) { return traySectionHoldsNothing(m_tray->sectionValue(s)); });
}

QVariant TrayCardSections::value(int section) const
{
    // The index comes in as a plain int, so its range is checked before the cast. Any tray section
    // may be asked for, but only the bound ones move the revision.
    if (!m_tray || section < 0 || section >= kTraySectionCount)
        return {};
    return m_tray->sectionValue(TraySection(section));
}

} // namespace sq
