/*
 * Flattens releases into the list of rows the sheet draws. Releases arrive as variant maps, and
 * rows() builds the list anew at each read from the release, the earlier releases and the current
 * view. One signal serves every property, so any change makes all bindings read again. Until a
 * button switches the view, it follows whether there is a release, so the two inputs can be set in
 * either order.
 */
#include "packages/whats_new/whats_new_sheet_state.h"

#include "core/numerals/numerals.h"
#include "packages/whats_new/notice_look.h"

namespace sq {

namespace {

QVariantMap row(const QString& kind, const QString& text = {})
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("text"), formatNumerals(text)}};
}

void appendItems(QVariantList& rows, const QVariantMap& release)
{
    for (const QVariant& value : release.value(QStringLiteral("items")).toList()) {
        const QVariantMap item = value.toMap();
        QVariantMap shown = row(QStringLiteral("item"), item.value(QStringLiteral("title")).toString());
        // The icon is a lookup key, not a shown text, so it skips the numeral formatter, which
        // could change digits in it.
        shown.insert(QStringLiteral("icon"), item.value(QStringLiteral("icon")).toString());
        shown.insert(QStringLiteral("subtitle"), formatNumerals(item.value(QStringLiteral("subtitle")).toString()));
        shown.insert(QStringLiteral("body"), formatNumerals(item.value(QStringLiteral("body")).toString().trimmed()));
        rows.append(shown);
    }
}

} // namespace

// The label is worked out here, since the map carries no method to derive it from the version
// later.
QVariantMap whatsNewReleaseMap(const WhatsNewRelease& release)
{
    QVariantList items;
    for (const WhatsNewItem& item : release.items) {
        items.append(QVariantMap{{QStringLiteral("icon"), item.icon},
                                 {QStringLiteral("title"), item.title},
                                 {QStringLiteral("subtitle"), item.subtitle},
                                 {QStringLiteral("body"), item.body}});
    }
    return {{QStringLiteral("version"), release.version},
            {QStringLiteral("label"), release.label()},
            {QStringLiteral("items"), items}};
}

QVariantList whatsNewReleaseList(const QList<WhatsNewRelease>& releases)
{
    QVariantList list;
    for (const WhatsNewRelease& release : releases)
        list.append(whatsNewReleaseMap(release));
    return list;
}

WhatsNewSheetState::WhatsNewSheetState(QObject* parent)
    : QObject(parent)
{
}

void WhatsNewSheetState::setRelease(const QVariant& release)
{
    m_release = release;
    emit rowsChanged();
}

void WhatsNewSheetState::setPrevious(const QVariantList& previous)
{
    m_previous = previous;
    emit rowsChanged();
}

bool WhatsNewSheetState::hasRelease() const
{
    // An unset value, one that cannot become a map and an empty map all count as no release.
    return m_release.canConvert<QVariantMap>() && !m_release.toMap().isEmpty();
}

QVariantList WhatsNewSheetState::rows() const
{
    QVariantList rows;
    if (!archive()) {
        const QVariantMap release = m_release.toMap();
        rows.append(row(QStringLiteral("icon")));
        rows.append(row(QStringLiteral("title"), WhatsNewStrings::title));
        rows.append(row(QStringLiteral("version"),
                        WhatsNewStrings::version + u' ' + release.value(QStringLiteral("label")).toString()));
        appendItems(rows, release);
        return rows;
    }
    rows.append(row(QStringLiteral("title"), WhatsNewStrings::previousTitle));
    if (m_previous.isEmpty())
        rows.append(row(QStringLiteral("empty"), WhatsNewStrings::emptyArchive));
    // Two releases with three and two items give eight rows: the title, then a pill and three
    // items, then a pill and two items.
    for (const QVariant& value : m_previous) {
        const QVariantMap release = value.toMap();
        rows.append(row(QStringLiteral("pill"), release.value(QStringLiteral("label")).toString()));
        appendItems(rows, release);
    }
    return rows;
}

QString WhatsNewSheetState::primaryLabel() const
{
    return archive() ? WhatsNewStrings::back : WhatsNewStrings::continueLabel;
}

void WhatsNewSheetState::setArchive(bool archive)
{
    // From here on the choice is explicit, and setting another release no longer moves the view.
    // The revision grows before the signal, so bindings read the new number together with the new
    // rows.
    m_archive = archive;
    ++m_revision;
    emit rowsChanged();
}

void WhatsNewSheetState::showArchive()
{
    // A second press on the archive leaves the revision alone, so the rows do not rise in again.
    if (!archive())
        setArchive(true);
}

void WhatsNewSheetState::pressPrimary()
{
    // Without the release test, a sheet opened on the archive would go back to a release view with
    // nothing in it.
    if (archive() && hasRelease())
        setArchive(false);
    else
        emit closeRequested();
}

} // namespace sq
