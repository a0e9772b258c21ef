/*
 * Builds the values that a reader's footnote and citation sheets show, keeps its text settings in
 * step, and carries a tapped citation to the mushaf. The last runs in two stages: the way's
 * navigate starts the search for the ayah, and when its future finishes either showMushaf or the
 * missed callback runs. The way is a pair of replaceable functions, so the flow itself does not
 * depend on the registered controller.
 */
#include "features/mawsuah/mawsuah_reader_actions.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "core/settings/study_text_scale.h"
#include "features/mawsuah/blocks/mawsuah_block_values.h"
#include "features/mawsuah/data/mawsuah_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_shell/shell_navigation.h"

#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

MawsuahAyahWay MawsuahAyahWay::registered()
{
    MawsuahAyahWay way;
    // The controller is looked up at each tap, not when the way is made, so one registered later
    // is still found.
    way.navigate = [](int surah, int ayah) -> std::optional<QFuture<bool>> {
        QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
        if (!controller)
            return std::nullopt;
        return controller->navigateToAyah(surah, ayah);
    };
    way.showMushaf = [] {
        ShellNavigation* navigation = ShellNavigation::instance();
        navigation->popUntil({u"/quran/mushaf"_s, u"/"_s});
        navigation->showMushafTab();
    };
    return way;
}

QVariantMap mawsuahFootnoteSheet(const MawsuahArticle* article, int number)
{
    // A null article and an unknown number both end as a null note, and the sheet's map is then
    // empty.
    const MawsuahNote* note = article ? article->note(number) : nullptr;
    if (!note)
        return {};
    return {{u"heading"_s, u"الحاشية "_s + formatNumerals(QString::number(number))},
            {u"runs"_s, mawsuahRunsValue(note->runs)}};
}

QVariantMap mawsuahCitationSheet(const QVariantMap& tapped)
{
    const int surah = tapped.value(u"surah"_s).toInt();
    // The tapped number is in Hafs numbering and is translated for the edition. With no
    // counterpart the map carries ayah 0 and found false, so found must be read before ayah is
    // used.
    const std::optional<int> ayah = MawsuahRepository::qaloonAyahForCitation(surah, tapped.value(u"ayah"_s).toInt());
    return {{u"label"_s, tapped.value(u"label"_s).toString()},
            {u"surah"_s, surah},
            {u"ayah"_s, ayah.value_or(0)},
            {u"found"_s, ayah.has_value()}};
}

QString studyScaleText(double scale)
{
    // Rounds instead of truncating: 1.15 * 100 is 114.99999999999999 in a double, which a plain
    // cast would show as 114.
    return formatNumerals(QString::number(std::lround(scale * 100))) + u"٪"_s;
}

bool takeStudySettings(ReaderDisplaySettings& current, const ReaderDisplaySettings& next,
                       const std::function<void(const ReaderDisplaySettings&)>& save)
{
    // Equal settings return early, so nothing is stored for a change that is none.
    if (next == current)
        return false;
    current = next;
    if (save)
        save(current);
    return true;
}

bool followStudyTextScale(ReaderDisplaySettings& current)
{
    const double scale = StudyTextScale::instance()->current();
    // A fuzzy comparison keeps rounding noise in the scale from counting as a change.
    if (qFuzzyCompare(scale, current.fontScale()))
        return false;
    current = current.copyWith(scale);
    return true;
}

void goToCitedAyah(QObject* context, const MawsuahAyahWay& way, int surah, int ayah,
                   std::function<void(const QString&)> missed)
{
    const std::optional<QFuture<bool>> asked = way.navigate ? way.navigate(surah, ayah) : std::nullopt;
    if (!asked)
        return;
    // The callbacks are copied or moved into the handler because it can run after this function
    // has returned, when the reference to way may no longer be valid.
    whenFinished(context, *asked, [showMushaf = way.showMushaf, missed = std::move(missed)](QObject&, QFuture<bool> done) {
        bool found = false;
        try {
            // A future that ended without a result is a miss, and so is one whose result() throws;
            // result() is asked only once a result exists.
            found = done.resultCount() > 0 && done.result();
        } catch (...) {
        }
        if (!found) {
            if (missed)
                missed(u"تعذّر تحديد موضع الآية في المصحف"_s);
            return;
        }
        if (showMushaf)
            showMushaf();
    });
}

} // namespace sq
