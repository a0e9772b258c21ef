/*
 * Bundles the shared objects and calls that the study place views depend on, and flattens a place
 * into a variant map for them. The hub and saved states copy the bundle once, in their
 * constructors, so a later change of the override does not reach them. A row is the tool's look
 * with the place's own fields added to it.
 */
#include "features/study_tools/places/study_place_rows.h"

#include "core/async/clock.h"
#include "core/badges/app_new_features.h"
#include "core/kit/app_toast.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preferences.h"
#include "core/study_marks/study_marks.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/study/shared/study_place_opening.h"
#include "features/study_tools/places/study_place_rules.h"

#include <QtGui/QColor>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<StudyPlacesViewPorts>& viewTestPorts()
{
    static std::optional<StudyPlacesViewPorts> ports;
    return ports;
}

} // namespace

StudyPlacesViewPorts StudyPlacesViewPorts::registered()
{
    StudyPlacesViewPorts ports;
    // The struct holds plain pointers to shared instances and owns none of them, so copying it
    // creates no second service.
    ports.marks = &StudyMarks::instance();
    ports.prefs = &Preferences::instance();
    ports.clock = &Clock::system();
    ports.toast = [](QQuickItem* context, ToastRequest request) { AppToast::instance()->show(context, std::move(request)); };
    ports.open = [](QQuickItem* context, const StudyPlace& place) { openStudyPlaceOrToast(context, place); };
    ports.push = [](const QString& screen, const QVariantMap& properties, QObject* context) {
        return StudyScreens::instance()->push(screen, properties, context);
    };
    ports.markOpened = [](const QString& feature) { markNewFeatureOpened(feature); };
    return ports;
}

StudyPlacesViewPorts StudyPlacesViewPorts::current()
{
    return viewTestPorts() ? *viewTestPorts() : registered();
}

void StudyPlacesViewPorts::setForTesting(std::optional<StudyPlacesViewPorts> ports)
{
    // Passing nullopt brings the registered ports back.
    viewTestPorts() = std::move(ports);
}

QVariantMap studyToolLookMap(const QString& tool)
{
    const StudyPlaceLook look = studyPlaceLook(tool);
    // The color key is present either way, with an invalid QColor when the tool has no colour;
    // hasColor tells the two cases apart.
    return {
        {u"toolTitle"_s, look.title},
        {u"icon"_s, look.icon},
        {u"iconRegular"_s, look.iconRegular},
        {u"glyph"_s, look.glyph},
        {u"hasColor"_s, look.color.has_value()},
        {u"color"_s, look.color ? QColor::fromRgba(*look.color) : QColor()},
    };
}

QVariantMap studyPlaceRow(const StudyPlace& place, const QDateTime& now)
{
    // insert() replaces an existing key, so a key added to the look must not reuse a name inserted
    // below. The tool's own title is stored as toolTitle, which leaves title for the place.
    QVariantMap row = studyToolLookMap(place.tool);
    const QString note = place.note.value_or(QString());
    row.insert(u"id"_s, place.id());
    row.insert(u"tool"_s, place.tool);
    row.insert(u"title"_s, formatNumerals(place.title));
    row.insert(u"subline"_s, formatNumerals(studyPlaceSubline(place, now)));
    // The note goes in as written, its digits untouched. An absent note and an empty one give the
    // same row.
    row.insert(u"note"_s, note);
    row.insert(u"hasNote"_s, !note.isEmpty());
    return row;
}

} // namespace sq
