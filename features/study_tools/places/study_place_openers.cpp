/*
 * Turns a stored study place into a screen name with properties and pushes it. One function,
 * openPlace, serves every registered tool: most places resolve at once through studyPlaceTarget,
 * while a tafsir place first waits for the library index in a coroutine and then looks for its
 * book. Both ways end in a QFuture<bool>, false when a needed argument, the target or a port is
 * missing. The ports are fetched at each opening, so replacing them needs no new registration.
 */
#include "features/study_tools/places/study_place_openers.h"

#include "core/async/co_future.h"
#include "core/registry/service_registry.h"
#include "core/study_marks/study_places.h"
#include "data/library/library_repository.h"
#include "features/mawsuah/mawsuah_collection.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/study/shared/study_place_opening.h"

#include <QtCore/QPointer>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<StudyPlacePorts>& testPorts()
{
    static std::optional<StudyPlacePorts> ports;
    return ports;
}

// An absent value leaves the key out, so a missing number does not reach the screen as 0.
void putInt(QVariantMap& properties, const QString& name, const std::optional<int>& value)
{
    if (value)
        properties.insert(name, *value);
}

// The place and the ports are taken by value because the coroutine can outlive the caller's frame
// once it suspends, and references could dangle by the time the index arrives. hadContext
// separates a context that was null from the start, which may still push, from one destroyed
// during the wait, whose QPointer has turned null and which ends in false.
CoFuture<bool> openTafsir(StudyPlace place, QPointer<QObject> context, StudyPlacePorts ports, bool hadContext)
{
    std::optional<QFuture<LibraryIndex>> reading = ports.libraryIndex ? ports.libraryIndex() : std::nullopt;
    if (!reading)
        co_return false;
    LibraryIndex index;
    try {
        // An exception from reading the index becomes false, the same answer as for a book that is
        // not found, so the caller has one kind of failure to handle.
        index = co_await *reading;
    } catch (...) {
        co_return false;
    }
    const std::optional<StudyPlaceTarget> target = tafsirPlaceTarget(place, index);
    // A window closed meanwhile takes no screen.
    if (!target || !ports.push || (hadContext && !context))
        co_return false;
    co_return ports.push(target->screen, target->properties, context.data());
}

QFuture<bool> openPlace(const StudyPlace& place, QObject* context)
{
    StudyPlacePorts ports = StudyPlacePorts::current();
    if (place.tool == u"tafsir"_s) {
        // A place without a textual book id is refused before the library index is asked for.
        if (!place.args.value(u"book").toString())
            return QtFuture::makeReadyFuture(false);
        return openTafsir(place, QPointer<QObject>(context), std::move(ports), context != nullptr).future();
    }
    const std::optional<StudyPlaceTarget> target = studyPlaceTarget(place);
    // The push runs within this call, with no wait in which the context could go away, so the raw
    // pointer is enough here.
    const bool opened = target && ports.push && ports.push(target->screen, target->properties, context);
    return QtFuture::makeReadyFuture(opened);
}

} // namespace

// Each branch checks the argument its tool cannot do without and gives no target when it is
// absent; optional arguments get a default or are left out. A tafsir place matches no branch and
// falls through to nullopt, because its target needs the library index.
std::optional<StudyPlaceTarget> studyPlaceTarget(const StudyPlace& place)
{
    const JsonObject& args = place.args;
    const QString& tool = place.tool;
    if (tool == u"roots"_s) {
        const std::optional<QString> root = args.value(u"root").toString();
        if (!root)
            return std::nullopt;
        return StudyPlaceTarget{u"CorpusRootScreen"_s, {{u"root"_s, *root}}};
    }
    if (tool == u"names"_s) {
        const std::optional<int> id = args.value(u"id").toInt();
        if (!id)
            return std::nullopt;
        return StudyPlaceTarget{u"CorpusNameByIdScreen"_s, {{u"nameId"_s, *id}}};
    }
    if (tool == u"nahw"_s) {
        const std::optional<int> id = args.value(u"id").toInt();
        if (!id)
            return std::nullopt;
        return StudyPlaceTarget{u"NahwChapterScreen"_s, {{u"chapterId"_s, *id}}};
    }
    if (tool == u"qa"_s) {
        const std::optional<int> set = args.value(u"set").toInt();
        if (!set)
            return std::nullopt;
        // All three keys are present whatever was stored: a place holding only set 7 gives id 7,
        // an empty title and count 0. The item differs, as questionId is added only when there is
        // one.
        const QVariantMap qaSet{{u"id"_s, *set},
                                {u"title"_s, args.value(u"title").toString().value_or(QString())},
                                {u"count"_s, args.value(u"count").toInt().value_or(0)}};
        QVariantMap properties{{u"questionSet"_s, qaSet}};
        putInt(properties, u"questionId"_s, args.value(u"item").toInt());
        return StudyPlaceTarget{u"QaListScreen"_s, properties};
    }
    if (tool == u"awqafBooks"_s) {
        // Only a folder of the shipped books: the stored text never becomes a path itself.
        const std::optional<QString> dir = args.value(u"dir").toString();
        const MawsuahCollection* book = dir ? awqafBookByDir(*dir) : nullptr;
        if (!book)
            return std::nullopt;
        return StudyPlaceTarget{u"AwqafBookReaderScreen"_s, {{u"collection"_s, book->dir.toString()}}};
    }
    if (tool == u"mawsuah"_s) {
        const std::optional<int> topic = args.value(u"topic").toInt();
        if (!topic)
            return std::nullopt;
        // Only the topic, title and section come from the place. With topic 12 and nothing else
        // stored, the map holds topic 12, the encyclopedia's folder and headingIndex 0.
        QVariantMap properties{{u"topic"_s, *topic},
                               {u"collection"_s, encyclopediaCollection().dir.toString()},
                               {u"headingIndex"_s, 0}};
        if (const std::optional<QString> title = args.value(u"title").toString())
            properties.insert(u"title"_s, *title);
        if (const std::optional<QString> section = args.value(u"section").toString())
            properties.insert(u"section"_s, *section);
        return StudyPlaceTarget{u"MawsuahArticleScreen"_s, properties};
    }
    return std::nullopt;
}

std::optional<StudyPlaceTarget> tafsirPlaceTarget(const StudyPlace& place, const LibraryIndex& index)
{
    const std::optional<QString> book = place.args.value(u"book").toString();
    if (place.tool != u"tafsir"_s || !book)
        return std::nullopt;
    for (const LibraryBook& candidate : index.books) {
        if (candidate.id != *book)
            continue;
        // The surah and the ayah are added independently, so a place without either still opens
        // its book.
        QVariantMap properties{{u"bookId"_s, candidate.id}};
        putInt(properties, u"surah"_s, place.args.value(u"surah").toInt());
        putInt(properties, u"ayah"_s, place.args.value(u"ayah").toInt());
        return StudyPlaceTarget{u"TafsirReaderScreen"_s, properties};
    }
    return std::nullopt;
}

StudyPlacePorts StudyPlacePorts::registered()
{
    StudyPlacePorts ports;
    ports.push = [](const QString& screen, const QVariantMap& properties, QObject* context) {
        return StudyScreens::instance()->push(screen, properties, context);
    };
    ports.libraryIndex = []() -> std::optional<QFuture<LibraryIndex>> {
        // Looked up at each call and not when the ports are built, so a library registered in
        // between is still found.
        LibraryRepository* library = ServiceRegistry::global().tryFind<LibraryRepository>();
        if (!library)
            return std::nullopt;
        return library->getIndex();
    };
    return ports;
}

StudyPlacePorts StudyPlacePorts::current()
{
    return testPorts() ? *testPorts() : registered();
}

void StudyPlacePorts::setForTesting(std::optional<StudyPlacePorts> ports)
{
    testPorts() = std::move(ports);
}

const QStringList& studyPlaceTools()
{
    // This list must agree with the code above: every name here needs a branch in
    // studyPlaceTarget, or the separate path in openPlace that tafsir has. A name added only here
    // would be registered, yet its opener would always answer false.
    static const QStringList tools{u"roots"_s, u"names"_s, u"nahw"_s, u"qa"_s, u"tafsir"_s, u"awqafBooks"_s, u"mawsuah"_s};
    return tools;
}

void installStudyPlaceOpeners()
{
    for (const QString& tool : studyPlaceTools())
        setStudyPlaceOpener(tool, openPlace);
}

} // namespace sq
