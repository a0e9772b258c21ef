/*
 * Gives QML a view of the store of study places. A place travels to QML as a map and comes back
 * through its "json" text, which toggle and open parse into a StudyPlace again. The store's
 * revision signal is passed on as this object's own, so bindings on `revision` know when to ask
 * isSaved or lastIn again. Times come from the injected clock.
 */
#include "features/study/shared/study_place_marks.h"

#include "core/async/clock.h"
#include "core/async/when_finished.h"
#include "core/json/json_value.h"
#include "core/numerals/numerals.h"
#include "core/study_marks/study_marks.h"
#include "features/study/shared/study_place_opening.h"

#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::StringLiterals;

// The separate keys are there for display and lookup; "json" carries the place itself. Changing
// "title" in the map therefore does not change what studyPlaceFromMap reads back.
QVariantMap studyPlaceMap(const StudyPlace& place)
{
    return {{u"id"_s, place.id()},
            {u"tool"_s, place.tool},
            {u"key"_s, place.key},
            {u"title"_s, place.title},
            {u"subtitle"_s, place.subtitle.value_or(QString())},
            {u"json"_s, QString::fromUtf8(place.toJson().toJson())}};
}

// Gives nothing when the text does not parse, or when it parses but fromJson refuses it.
std::optional<StudyPlace> studyPlaceFromMap(const QVariantMap& map)
{
    const std::optional<JsonValue> json = JsonValue::parse(map.value(u"json"_s).toString().toUtf8());
    return json ? StudyPlace::fromJson(*json) : std::nullopt;
}

// The store and the clock are held by reference and must outlive this object. The connection is
// made before load(), so a revision change that loading raises is passed on too.
StudyPlaceMarks::StudyPlaceMarks(StudyMarks& marks, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_marks(marks)
    , m_clock(clock)
{
    connect(&m_marks, &StudyMarks::revisionChanged, this, &StudyPlaceMarks::revisionChanged);
    m_marks.load();
}

// Made on first use and never deleted here, so C++ callers and QML share one object.
StudyPlaceMarks* StudyPlaceMarks::instance()
{
    static StudyPlaceMarks* marks = new StudyPlaceMarks(StudyMarks::instance(), Clock::system());
    return marks;
}

StudyPlaceMarks* StudyPlaceMarks::create(QQmlEngine*, QJSEngine*)
{
    StudyPlaceMarks* marks = instance();
    // An engine would otherwise take ownership of the singleton that create returns and delete it
    // with itself, leaving instance() with a dangling pointer.
    QQmlEngine::setObjectOwnership(marks, QQmlEngine::CppOwnership);
    return marks;
}

int StudyPlaceMarks::revision() const
{
    return m_marks.revision();
}

// Goes by "id" alone, so it does not need to parse the "json".
bool StudyPlaceMarks::isSaved(const QVariantMap& place) const
{
    return m_marks.isSaved(place.value(u"id"_s).toString());
}

void StudyPlaceMarks::toggle(const QVariantMap& place, const QJSValue& done)
{
    const std::optional<StudyPlace> read = studyPlaceFromMap(place);
    if (!read)
        return;
    // Saving finishes later, so the callback is copied into the continuation. The default argument
    // is an undefined value, hence the isCallable check.
    QJSValue callback = done;
    whenResult(this, m_marks.toggle(*read), [callback](bool saved) mutable {
        if (callback.isCallable())
            callback.call({QJSValue(saved)});
    });
}

QVariantMap StudyPlaceMarks::lastIn(const QString& tool) const
{
    const std::optional<StudyPlace> last = m_marks.lastIn(tool);
    if (!last)
        return {};
    // The inner place keeps its title as stored, while the outer "title" has the shown numerals;
    // handing the inner map back to open or toggle therefore does not carry display digits into
    // the store.
    return {{u"place"_s, studyPlaceMap(*last)},
            {u"title"_s, formatNumerals(last->title)},
            {u"ago"_s, formatNumerals(studyAgoArabic(last->at(), m_clock.now()))}};
}

void StudyPlaceMarks::open(const QVariantMap& place, QQuickItem* context) const
{
    // A map that does not read back is a place no tool can open: the same toast.
    openStudyPlaceOrToast(context, studyPlaceFromMap(place).value_or(StudyPlace{}));
}

QVariantMap StudyPlaceMarks::browsePlace(const QString& feature, int surah, const QString& surahName, int ayah) const
{
    const std::optional<BrowseFeature> known = browseFeatureByName(feature);
    if (!known)
        return {};
    return studyPlaceMap(StudyPlaces::browse(*known, surah, surahName, ayah, m_clock));
}

} // namespace sq
