/*
 * Prepares rasm data for the views: it splits rule texts into items that can be laid out, flattens
 * entries into maps, groups them by word and looks up where a cited word stands in the mushaf. All
 * ink goes through rasmViewInk(), so the lookups and the loading state read the same store.
 * RasmBookTextState waits for the finder, the rasm data and the cuts, which placeNow reads only as
 * far as they are already there.
 */
#include "features/study/rasm/rasm_ink_rules.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "data/rasm/rasm_repository.h"
#include "data/rasm_ink/rasm_book_ink.h"
#include "data/study/study_sample.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QVariantMap>
#include <QtCore/QFuture>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// The whole part must be punctuation, so a word with a comma attached stays one plain item.
// Opening marks are not in the set and are never glued to the item before them.
bool isPunctuationPart(const QString& part)
{
    static const QRegularExpression punctuation(u"^[،,.:؛؟!)»]+$"_s);
    return punctuation.match(part).hasMatch();
}

} // namespace

QVariantList rasmBookTextItems(const QString& text)
{
    QVariantList items;
    for (const RasmStatementPiece& piece : splitRasmStatement(text)) {
        // A cited word stays one item even if it contains blanks; only plain text is split at
        // them.
        if (piece.quran) {
            items << QVariantMap{{u"quran"_s, true}, {u"text"_s, piece.text}, {u"trail"_s, QString()}};
            continue;
        }
        static const QRegularExpression blanks(u"\\s+"_s);
        for (const QString& part : piece.text.split(blanks, Qt::SkipEmptyParts)) {
            // A cited word followed by "، ثم" gives the cited item with the trail "،" and then the
            // plain item "ثم". Punctuation at the very start has no item to ride on and becomes
            // one itself.
            if (isPunctuationPart(part) && !items.isEmpty()) {
                // Punctuation never starts a line: it rides on the item before it.
                QVariantMap before = items.takeLast().toMap();
                // Adds to the trail instead of replacing it, so "." and then ")" end up as ".)".
                // The map is a copy taken out of its variant, which is why it has to be put back
                // afterwards.
                before.insert(u"trail"_s, before.value(u"trail"_s).toString() + part);
                items << before;
                continue;
            }
            items << QVariantMap{{u"quran"_s, false}, {u"text"_s, part}, {u"trail"_s, QString()}};
        }
    }
    return items;
}

QVariantMap rasmEntryMap(const RasmEntry& entry)
{
    // An entry may have no rule; every key is still filled, with empty text, an empty list or 0,
    // so the views always find the same shape.
    const RasmRule* rule = entry.rule.get();
    return {{u"position"_s, entry.word},
            {u"ruleId"_s, rule ? rule->id : QString()},
            {u"title"_s, rule ? rule->title : QString()},
            {u"statement"_s, rule ? rule->statement : QString()},
            {u"page"_s, rule ? rule->page : 0},
            {u"pdfPage"_s, rule ? rule->pdfPage : 0},
            {u"examples"_s, rule ? rule->examples : QStringList()},
            {u"exceptions"_s, rule ? rule->exceptions : QStringList()},
            {u"role"_s, rasmRoleName(entry.role)},
            {u"text"_s, entry.text},
            {u"sentence"_s, entry.sentence()}};
}

QList<QList<RasmEntry>> rasmEntriesByWord(const QList<RasmEntry>& entries)
{
    // The map sorts its keys, which gives ascending words whatever order the entries come in,
    // while append keeps the order within a word.
    QMap<int, QList<RasmEntry>> groups;
    for (const RasmEntry& entry : entries)
        groups[entry.word].append(entry);
    return groups.values();
}

QString rasmPageRef(int page, bool easternDigits)
{
    const QString title = isSampleStudyData() ? u"عيّنة الرسم"_s : u"إنباء الغمر"_s;
    return title + u"، ص "_s + formatNumerals(QString::number(page), easternDigits);
}

QString rasmPageRef(int page)
{
    // Finds out the app's digit setting by formatting a "1": if it comes back changed, the page
    // number uses eastern digits too.
    return rasmPageRef(page, formatNumerals(u"1"_s) != u"1"_s);
}

QString rasmBadgeText(const QString& roleName, const QString& label)
{
    // Compares with the names rasmRoleName gives, because rasmEntryMap passes the role to the
    // views as a name and not as the enum.
    if (roleName == rasmRoleName(RasmRole::Example))
        return u"مثال"_s;
    if (roleName == rasmRoleName(RasmRole::Exception))
        return u"مستثنى"_s;
    return label;
}

RasmBookInk& rasmViewInk()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    // Looked up on every call and not cached, so a store registered later is used from then on.
    return registry.isRegistered<RasmBookInk>() ? registry.find<RasmBookInk>() : RasmBookInk::instance();
}

QVariantList RasmInkRules::byWord(const QVariant& entries)
{
    QMap<int, QVariantMap> groups;
    for (const QVariant& e : entries.toList()) {
        const QVariantMap entry = e.toMap();
        const int word = entry.value(u"position"_s).toInt();
        QVariantMap& group = groups[word];
        // groups[word] has just created an empty map if the word is new. The group's text comes
        // from its first entry, and entries without a position gather under word 0.
        if (group.isEmpty())
            group = {{u"word"_s, word}, {u"text"_s, entry.value(u"text"_s)}, {u"entries"_s, QVariantList()}};
        // The list sits inside a variant, so it is copied out, extended and inserted again;
        // appending to the copy alone would lose the entry.
        QVariantList list = group.value(u"entries"_s).toList();
        list << entry;
        group.insert(u"entries"_s, list);
    }
    QVariantList out;
    for (const QVariantMap& group : std::as_const(groups))
        out << group;
    return out;
}

QString RasmInkRules::sourceLine()
{
    return studySourceLine(u"«إنباء الغمر» بعنوانه التامّ ومؤلّفه وناشره كما في صفحته الأولى"_s);
}

// Returns an invalid variant for every miss: data not loaded, an unknown rule id, or no places
// found.
QVariant RasmInkRules::placeNow(const QString& word, const QString& ruleId, const QVariant& here)
{
    RasmBookInk& ink = rasmViewInk();
    const std::shared_ptr<const RasmData> data = ink.rasm().data();
    if (!data)
        return {};
    std::shared_ptr<const RasmRule> rule;
    for (const std::shared_ptr<const RasmRule>& candidate : data->rules()) {
        if (candidate->id == ruleId) {
            rule = candidate;
            break;
        }
    }
    if (!rule)
        return {};
    // Stays empty when the caller gives no position, which the lookup can tell apart from a
    // position whose missing fields were read as 0.
    std::optional<RasmHere> hint;
    if (here.isValid() && !here.isNull()) {
        const QVariantMap map = here.toMap();
        hint = RasmHere{map.value(u"surah"_s).toInt(), map.value(u"ayah"_s).toInt(), map.value(u"text"_s).toString(),
                        map.value(u"word"_s).toInt()};
    }
    const std::optional<QList<RasmPlace>> places = ink.placeNow(word, rule, *data, hint);
    if (!places || places->isEmpty())
        return {};
    QVariantList out;
    for (const RasmPlace& place : *places)
        out << QVariantMap{{u"surah"_s, place.surah}, {u"ayah"_s, place.ayah}, {u"word"_s, place.word},
                           {u"dropWaw"_s, place.dropWaw}};
    return out;
}

QStringList RasmInkRules::wordParts(const QString& word)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    return word.split(blanks, Qt::SkipEmptyParts);
}

RasmBookTextState::RasmBookTextState(QObject* parent)
    : QObject(parent)
{
    RasmBookInk& ink = rasmViewInk();
    // Nothing can be connected to readyChanged while the constructor runs, so the flag is set
    // without a signal and the first read of ready already sees it.
    if (ink.finderNow() && ink.rasm().data() && ink.cutsLoaded()) {
        m_ready = true;
        return;
    }
    // Started together; each wait is a watcher of this state's, gone with the view.
    const QFuture<RasmWordFinderPtr> finder = ink.finder();
    const QFuture<std::shared_ptr<const RasmData>> data = ink.rasm().load();
    const QFuture<void> cuts = ink.loadCuts();
    // The waits are nested but the loads already run side by side, so the total wait is that of
    // the slowest one, in whatever order they finish. The results are never read here: ready means
    // that the loads have ended, not that they succeeded.
    whenFinished(this, finder, [data, cuts](RasmBookTextState& state, const QFuture<RasmWordFinderPtr>&) {
        whenFinished(&state, data, [cuts](RasmBookTextState& state, const QFuture<std::shared_ptr<const RasmData>>&) {
            whenFinished(&state, cuts, [](RasmBookTextState& state, const QFuture<void>&) {
                state.m_ready = true;
                emit state.readyChanged();
            });
        });
    });
}

} // namespace sq
