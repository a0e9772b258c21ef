/*
 * Builds a page's spoken label and its list of labelled actions from what the ports report, and
 * hands the labels to the button model. A change enters at refresh(), which reaches the model
 * through publish(). A press comes back as a label or an index and is looked up in a newly built
 * list, because actions() is computed on each call and kept nowhere. The buttons can therefore
 * briefly lag behind the actions, but a run uses the current ones.
 */
#include "features/quran/reader/leaf_accessibility.h"

#include "core/numerals/numerals.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>

namespace sq {

LeafAccessibility::LeafAccessibility(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_buttons(new LeafAccessibleButtons(this))
{
    // This already calls the ports, so whatever they read must exist before this object is made.
    publish();
}

void LeafAccessibility::refresh()
{
    emit changed();
    if (!m_ports.afterFrame) {
        publish();
        return;
    }
    // One queued publish serves every refresh made before it runs, since the ports are read only
    // then: three refreshes in a frame queue one publish.
    if (m_publishPending)
        return;
    m_publishPending = true;
    m_ports.afterFrame([self = QPointer<LeafAccessibility>(this)] {
        if (!self)
            return;
        // Cleared before publishing, so a refresh raised during the publish queues another one
        // instead of being dropped.
        self->m_publishPending = false;
        self->publish();
    });
}

void LeafAccessibility::publish()
{
    if (m_ports.loading && m_ports.loading())
        return; // the answer's refresh publishes
    m_buttons->setLabels(actionLabels());
}

QString LeafAccessibility::medallionActionLabel(const std::optional<QString>& label, bool sajdaOnly)
{
    if (sajdaOnly)
        return QStringLiteral("بطاقة السجدة");
    const QString trimmed = label ? label->trimmed() : QString();
    // A missing or blank label takes the fallback, so split() has at least one word and last() is
    // valid. "ربع" becomes "بطاقة الربع".
    const QString word = trimmed.isEmpty() ? QStringLiteral("ثمن") : trimmed.split(u' ', Qt::SkipEmptyParts).last();
    return word.startsWith(QStringLiteral("ال")) ? QStringLiteral("بطاقة ") + word : QStringLiteral("بطاقة ال") + word;
}

QString LeafAccessibility::label() const
{
    const int page = m_ports.page ? m_ports.page() : 0;
    QString out = QStringLiteral("صفحة ") + formatNumerals(QString::number(page));
    const QString name = m_ports.pageSurahName ? m_ports.pageSurahName() : QString();
    if (!name.isEmpty())
        out += QStringLiteral("، سورة ") + name;
    return out;
}

QList<LeafAccessibility::Action> LeafAccessibility::actions() const
{
    QList<Action> out;
    if (m_ports.overviewShown && m_ports.overviewShown())
        return out;
    const int page = m_ports.page ? m_ports.page() : 0;
    QList<LibyanAyahRegion> sorted = m_ports.regions ? m_ports.regions() : QList<LibyanAyahRegion>();
    std::stable_sort(sorted.begin(), sorted.end(), [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) {
        return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
    });
    const auto nameOf = [this](int surah) { return m_ports.surahName ? m_ports.surahName(surah) : QString(); };
    QSet<QString> taken;
    const auto add = [&](QString label, std::function<void()> run) {
        if (taken.contains(label)) {
            // The first free number from 2 wins: a third identical label finds " 2" taken and gets
            // " 3". runActionNamed() relies on this uniqueness.
            for (int n = 2;; ++n) {
                const QString numbered = label + u' ' + formatNumerals(QString::number(n));
                if (!taken.contains(numbered)) {
                    label = numbered;
                    break;
                }
            }
        }
        taken.insert(label);
        out.append({label, std::move(run)});
    };
    // The actions capture a copy of the ports rather than this object, so a list stays runnable on
    // its own.
    const auto ports = m_ports;
    for (const LibyanAyahRegion& region : std::as_const(sorted)) {
        if (region.ayah != 1)
            continue;
        const QString name = nameOf(region.surah);
        add(name.isEmpty() ? QStringLiteral("بطاقة السورة") : QStringLiteral("بطاقة سورة ") + name,
            [ports, surah = region.surah, page] {
                if (ports.openSurahCard)
                    ports.openSurahCard(surah, page);
            });
    }
    const QList<SdqMedallion> medallions = m_ports.medallions ? m_ports.medallions() : QList<SdqMedallion>();
    for (const SdqMedallion& medallion : medallions) {
        add(medallionActionLabel(medallion.label, !medallion.thumn), [ports, medallion] {
            if (ports.openDivisionCard)
                ports.openDivisionCard(medallion);
        });
    }
    // The list is sorted by surah, so comparing its ends is enough. Without names, 113:1 and 114:1
    // would share a label and add() would number the second.
    const bool severalSurahs = !sorted.isEmpty() && sorted.first().surah != sorted.last().surah;
    for (const LibyanAyahRegion& region : std::as_const(sorted)) {
        QString label = QStringLiteral("أدوات الآية ") + formatNumerals(QString::number(region.ayah));
        const QString name = nameOf(region.surah);
        if (severalSurahs && !name.isEmpty())
            label += QStringLiteral(" من سورة ") + name;
        add(label, [ports, region] {
            if (ports.openAyahTools)
                ports.openAyahTools(region);
        });
    }
    return out;
}

QStringList LeafAccessibility::actionLabels() const
{
    QStringList out;
    for (const Action& action : actions())
        out << action.label;
    return out;
}

bool LeafAccessibility::runAction(int index)
{
    const QList<Action> list = actions();
    if (index < 0 || index >= list.size())
        return false;
    list.at(index).run();
    return true;
}

bool LeafAccessibility::runActionNamed(const QString& label)
{
    const QList<Action> list = actions();
    // The match is exact, so a button whose label has left the list runs nothing.
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Action& a) { return a.label == label; });
    if (found == list.cend())
        return false;
    found->run();
    return true;
}

} // namespace sq
