/*
 * Turns JSON elements into typed runs. An element of unknown shape gives nullopt and is skipped by
 * the list reader, while one with a known tag must be complete: the two helpers throw otherwise,
 * and the exception passes through both functions, so no partial list comes back.
 */
#include "features/mawsuah/data/mawsuah_runs.h"

#include "features/mawsuah/data/internal/mawsuah_json_rules.h"
#include "features/mawsuah/data/mawsuah_format_error.h"

namespace sq {

namespace {

QString requiredString(const JsonArray& run, qsizetype index, QStringView what)
{
    const JsonValue& value = run.at(index);
    // The message carries the position, as in "quran run: expected a string at 1".
    if (!value.isString())
        throw MawsuahFormatError(what.toString() + QStringLiteral(": expected a string at ") + QString::number(index));
    return *value.toString();
}

qint32 requiredNumber(const JsonArray& run, qsizetype index, QStringView what)
{
    // A run as short as ["f"] has size 1, so index 1 ends here, before at() is called.
    if (index >= run.size())
        throw MawsuahFormatError(what.toString() + QStringLiteral(": expected a number at ") + QString::number(index));
    return mawsuah_rules::number(run.at(index), what);
}

} // namespace

std::optional<MawsuahRun> mawsuahRunFromJson(const JsonValue& value)
{
    if (value.isString()) {
        QString text = *value.toString();
        // An empty string gives no run, so a MawsuahText made here has at least one character.
        if (text.isEmpty())
            return std::nullopt;
        return MawsuahText{std::move(text)};
    }
    const JsonArray* run = value.toArray();
    // The empty check must come before at(0).
    if (!run || run->isEmpty() || !run->at(0).isString())
        return std::nullopt;
    const QString tag = *run->at(0).toString();
    if (tag == u"q")
        return MawsuahQuran{requiredString(*run, 1, u"quran run")};
    if (tag == u"a") {
        MawsuahCitation citation;
        citation.surah = requiredNumber(*run, 1, u"citation run");
        citation.ayah = requiredNumber(*run, 2, u"citation run");
        // The fourth element must be a number, but its value is not kept.
        requiredNumber(*run, 3, u"citation run");
        citation.label = requiredString(*run, 4, u"citation run");
        return citation;
    }
    if (tag == u"f")
        return MawsuahFootnote{requiredNumber(*run, 1, u"footnote run")};
    return std::nullopt;
}

MawsuahRuns mawsuahRunsFrom(const JsonValue& value)
{
    MawsuahRuns runs;
    const JsonArray* elements = value.toArray();
    if (!elements)
        return runs;
    runs.reserve(elements->size());
    for (const JsonValue& element : *elements) {
        if (std::optional<MawsuahRun> run = mawsuahRunFromJson(element))
            runs.append(std::move(*run));
    }
    return runs;
}

} // namespace sq
