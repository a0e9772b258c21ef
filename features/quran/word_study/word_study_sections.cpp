/*
 * Turns the facts of a selection into the column the card shows: a list of sections, each a map
 * with a kind, a title, a glyph and blocks, where a block is a map told apart by its type.
 * buildWordStudyColumn finds the Hafs counterpart and the matching nuzha entries, then appends the
 * sections in display order, with helpers that build the blocks from facts already read. When no
 * section results, failedWordStudyColumn supplies a message instead. Taps are described as action
 * maps, so no callback is stored in the column.
 */
#include "features/quran/word_study/word_study_sections.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/arabic_noun.h"
#include "core/numerals/numerals.h"
#include "data/study/study_sample.h"
#include "features/quran/word_study/word_study_rules.h"
#include "features/study/rasm/rasm_ink_rules.h"

#include <QtCore/QVariantMap>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Shared by the statements that hold only when joined and by the note rows that come from
// pairRows, so both say it in the same words.
const QString kJoinedNote = QStringLiteral("إذا وُصلت بما بعدها");

// Numbers meant for the reader go through here to get the chosen digits. Numbers used as data,
// such as surah and ayah fields or the column's key, stay plain.
QString shown(qint64 n)
{
    return formatNumerals(QString::number(n));
}

// The fields are inserted after the type, so a field that was itself called type would replace it.
QVariantMap block(const QString& type, std::initializer_list<std::pair<QString, QVariant>> fields)
{
    QVariantMap map;
    map.insert(QStringLiteral("type"), type);
    for (const auto& [key, value] : fields)
        map.insert(key, value);
    return map;
}

// A text block: "body" (14, line height 1.6, primary text) or "note" (11, 1.5, secondary).
QVariantMap text(const QString& style, const QString& value, int above = 0,
                 std::initializer_list<std::pair<QString, QVariant>> more = {})
{
    QVariantMap map = block(QStringLiteral("text"), {{QStringLiteral("style"), style},
                                                     {QStringLiteral("text"), value},
                                                     {QStringLiteral("above"), above}});
    // These come last, so a caller can add keys such as size, role, weight or below, or override
    // one set above.
    for (const auto& [key, v] : more)
        map.insert(key, v);
    return map;
}

QVariantMap divider(int height)
{
    return block(QStringLiteral("divider"), {{QStringLiteral("height"), height}});
}

QVariantMap gap(int height)
{
    return block(QStringLiteral("gap"), {{QStringLiteral("height"), height}});
}

// The arguments sit beside the kind in one flat map, so an argument must not be named kind.
QVariantMap action(const QString& kind, std::initializer_list<std::pair<QString, QVariant>> args = {})
{
    QVariantMap map;
    map.insert(QStringLiteral("kind"), kind);
    for (const auto& [key, value] : args)
        map.insert(key, value);
    return map;
}

// An empty onTap map is stored as it is and stands for a chip that has no action.
QVariantMap chip(const QString& label, const QString& role, const QVariantMap& onTap = {}, bool strong = false)
{
    QVariantMap map;
    map.insert(QStringLiteral("text"), label);
    map.insert(QStringLiteral("role"), role);
    map.insert(QStringLiteral("strong"), strong);
    map.insert(QStringLiteral("action"), onTap);
    return map;
}

QVariantMap chips(const QVariantList& list)
{
    return block(QStringLiteral("chips"), {{QStringLiteral("chips"), list}});
}

// The pack row is the one section built with an empty title and glyph 0.
QVariantMap section(const QString& kind, const QString& title, int glyph, const QVariantList& blocks)
{
    QVariantMap map;
    map.insert(QStringLiteral("kind"), kind);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("glyph"), glyph);
    map.insert(QStringLiteral("blocks"), blocks);
    return map;
}

// Uses the three keys that composeStudyRichText reads. The segments in structureBlocks are a
// different map, with text and pos.
QVariantMap segment(const QString& value, bool accent = false, bool bold = false)
{
    QVariantMap map;
    map.insert(QStringLiteral("text"), value);
    map.insert(QStringLiteral("accent"), accent);
    map.insert(QStringLiteral("bold"), bold);
    return map;
}

// Part of the column's key, so the numbers are written with plain digits and do not change with
// the numeral setting.
QString joinedPositions(const QList<int>& positions)
{
    QStringList parts;
    for (const int p : positions)
        parts.append(QString::number(p));
    return parts.join(u',');
}

// Avoids saying the part of speech twice. If pos is "noun" and the features are "noun, genitive",
// the features alone are returned; if the features are only "genitive", the two are joined. With
// one of them missing the other stands alone, and with both missing the text is empty.
QString formOf(const CorpusWord& word)
{
    const QString pos = word.posAr.value_or(QString());
    const QString features = word.featuresAr.value_or(QString());
    if (!features.isEmpty() && !pos.isEmpty() && features.startsWith(pos))
        return features;
    QStringList parts;
    if (!pos.isEmpty())
        parts.append(pos);
    if (!features.isEmpty())
        parts.append(features);
    return parts.join(QStringLiteral("، "));
}

// Used where the word info carries a hafsText, to tell the reader that the explanation belongs to
// the Hafs word and that Qalun reads it differently.
QString hafsNote(const QString& hafs)
{
    return QStringLiteral("عن كلمة حفص «") + hafs + QStringLiteral("»، ويقرؤها قالون بخلافها.");
}

// Blocks run from the summary to the detail: the tier chip, what Qalun reads, the note rows, the
// reason if there is one, then the source line. The caller checks that the reading has a tier,
// without which the chip would have no text.
QVariantList readingBlocks(const WordReading& reading)
{
    QVariantList blocks;
    const ReadingTierChipFacts tier = readingTierChipFacts(reading);
    blocks.append(block(QStringLiteral("tierChip"), {{QStringLiteral("text"), tier.text},
                                                     {QStringLiteral("quiet"), tier.quiet},
                                                     {QStringLiteral("strong"), tier.strong}}));
    for (const QalunReading& statement : reading.readings) {
        QString says = statement.says();
        if (statement.whenJoined)
            says += QStringLiteral(" (") + kJoinedNote + u')';
        blocks.append(text(QStringLiteral("body"), says, 6));
    }
    // An empty list of statements is shown as agreement with Hafs, so a sentence always follows
    // the chip.
    if (reading.readings.isEmpty())
        blocks.append(text(QStringLiteral("body"), QStringLiteral("يقرؤها قالون كما يقرؤها حفص."), 6));
    // The rows arrive sorted and capped by readingNoteRows. They are read back by key, so the
    // names here must match the ones used there.
    for (const QVariant& row : readingNoteRows(reading)) {
        const QVariantMap r = row.toMap();
        blocks.append(divider(14));
        QString label = r.value(QStringLiteral("label")).toString();
        if (r.value(QStringLiteral("joined")).toBool())
            label += QStringLiteral(" · ") + kJoinedNote;
        const bool emphasised = r.value(QStringLiteral("emphasised")).toBool();
        blocks.append(text(QStringLiteral("rowLabel"), label, 0,
                           {{QStringLiteral("role"), emphasised ? QStringLiteral("primary") : QStringLiteral("textSecondary")}}));
        blocks.append(text(QStringLiteral("body"), r.value(QStringLiteral("text")).toString(), 2,
                           {{QStringLiteral("size"), 13.5}}));
    }
    if (reading.why && !reading.why->isEmpty()) {
        blocks.append(divider(14));
        blocks.append(text(QStringLiteral("note"), *reading.why, 0, {{QStringLiteral("size"), 12}}));
    }
    blocks.append(text(QStringLiteral("note"), studySourceLine(QStringLiteral("مركز تفسير للدراسات القرآنية")), 8,
                       {{QStringLiteral("size"), 10}}));
    return blocks;
}

// Starts with the ayah's line and adds one rule block for each entry that has a rule. The word is
// the selection's only one, since rasm entries are read for single words.
QVariantList rasmBlocks(const WordFacts& facts, const SelectedWord& word)
{
    QVariantList blocks;
    QStringList ayahWords;
    // Without the ayah's text the typed list stays empty, but the rasmAyah block is still added
    // with its surah, ayah and word numbers.
    if (facts.ayahText)
        ayahWords = RasmData::ayahWords(*facts.ayahText);
    QVariantList typed;
    for (int i = 0; i < ayahWords.size(); ++i) {
        if (i > 0)
            typed.append(segment(QStringLiteral(" ")));
        // Word numbers count from 1 and list indexes from 0, so word 3 is accented at i = 2. The
        // spaces are segments of their own, which keeps the accent off them.
        typed.append(segment(ayahWords.at(i), i + 1 == word.key.word));
    }
    blocks.append(block(QStringLiteral("rasmAyah"), {{QStringLiteral("surah"), word.key.surah},
                                                     {QStringLiteral("ayah"), word.key.ayah},
                                                     {QStringLiteral("word"), word.key.word},
                                                     {QStringLiteral("typed"), typed}}));
    for (const RasmEntry& entry : facts.rasm) {
        // The title and the book page come from the rule, so an entry without one has nothing to
        // show.
        if (!entry.rule)
            continue;
        blocks.append(divider(18));
        blocks.append(block(QStringLiteral("rasmRule"),
                            {{QStringLiteral("surah"), word.key.surah},
                             {QStringLiteral("ayah"), word.key.ayah},
                             {QStringLiteral("entry"), rasmEntryMap(entry)},
                             {QStringLiteral("title"), entry.rule->title},
                             {QStringLiteral("text"), entry.sentence()},
                             {QStringLiteral("badge"), QStringLiteral("على القاعدة")},
                             {QStringLiteral("action"), action(QStringLiteral("openBookPage"),
                                                               {{QStringLiteral("page"), entry.rule->pdfPage}})}}));
    }
    // Over the sample rasm asset the line says it is a sample, not the book.
    blocks.append(text(QStringLiteral("note"),
                       studySourceLine(QStringLiteral("«كتاب الرسم» من كتب التطبيق، بتأليفه ونشره كما في صفحته الأولى")), 6,
                       {{QStringLiteral("size"), 10}}));
    return blocks;
}

// Gives one section per group, not per hit: two selected words marked with the same group lead to
// a single section.
QVariantList tanzilSections(const WordFacts& facts, const SelectedWord& first, const WordStudySectionInputs& inputs)
{
    // The hash has no order, so the ids are kept in a list as they first appear. The first hit of
    // a group is the one used.
    QList<int> order;
    QHash<int, TanzilHit> groups;
    for (const TanzilHit& hit : facts.tanzil) {
        if (!groups.contains(hit.group.id)) {
            order.append(hit.group.id);
            groups.insert(hit.group.id, hit);
        }
    }
    QVariantList sections;
    for (const int id : order) {
        const TanzilHit& hit = groups[id];
        const TanzilGroup& group = hit.group;
        const int n = group.n;
        const QString title = group.title([](int count) { return shown(count); });
        // There are three wordings. With n = 3 and three listed places the text says it comes in 3
        // places; with n = 3 and two listed, that the scholars count 3; with n of 1 or less, that
        // it comes only here.
        const QString note = n > 1
            ? (n == group.places.size() ? QStringLiteral("تأتي") : QStringLiteral("يعدّها المشايخ")) + QStringLiteral(" في ")
                  + shown(n) + QStringLiteral(" مواضع")
            : QStringLiteral("لا تأتي إلا هنا");
        QVariantList places;
        for (qsizetype i = 0; i < group.places.size(); ++i) {
            const TanzilPlace& place = group.places[i];
            // Without the ayah's text the row names the place.
            QString words = hit.placeTexts.value(i);
            // value also gives an empty string when the place texts were never filled, as happens
            // when no verse text is available. The row then shows the surah and its first ayah
            // number, or the surah's number if no naming function was given.
            if (words.isEmpty())
                words = (inputs.surahName ? inputs.surahName(place.surah) : QString::number(place.surah)) + u' '
                    + shown(place.fromAyah);
            places.append(QVariantMap{{QStringLiteral("surah"), place.surah},
                                      {QStringLiteral("ayah"), place.fromAyah},
                                      {QStringLiteral("text"), words}});
        }
        // The action carries the group's record, its title and the finished place rows, along with
        // the surah and ayah of the first selected word.
        const QVariantMap open = action(QStringLiteral("showTanzil"), {{QStringLiteral("group"), id},
                                                                       {QStringLiteral("record"), group.toMap()},
                                                                       {QStringLiteral("title"), title},
                                                                       {QStringLiteral("places"), places},
                                                                       {QStringLiteral("surah"), first.key.surah},
                                                                       {QStringLiteral("ayah"), first.key.ayah}});
        sections.append(section(QStringLiteral("tanzil"), QStringLiteral("التنزيلة"), 0xF07E,
                                {block(QStringLiteral("tanzilRow"), {{QStringLiteral("title"), title},
                                                                     {QStringLiteral("note"), note},
                                                                     {QStringLiteral("chip"), chip(QStringLiteral("المواضع"), QStringLiteral("tanzil"), open)}})}));
    }
    return sections;
}

// Stacks the meanings in a fixed order: the word info, up to four gharib meanings, up to two nuzha
// entries, then the English gloss of the counterpart. An empty result tells the caller to leave
// the section out.
QVariantList meaningBlocks(const WordFacts& facts, const std::optional<CorpusWord>& counterpart,
                           const QList<NuzhaEntry>& matched)
{
    QVariantList blocks;
    const bool hasInfoMeaning = facts.info && !facts.info->meaning.isEmpty();
    if (hasInfoMeaning) {
        if (!facts.info->hafsText.isEmpty())
            blocks.append(text(QStringLiteral("note"), hafsNote(facts.info->hafsText), 0, {{QStringLiteral("below"), 6}}));
        blocks.append(text(QStringLiteral("body"), facts.info->meaning));
        blocks.append(text(QStringLiteral("note"), studySourceName(QStringLiteral("مركز تفسير للدراسات القرآنية")), 2));
    }
    // Cutting from the front keeps the indexes, so entry i still belongs to gharibWords at i.
    const QList<PlacedMeaning> gharib = facts.gharib.mid(0, 4);
    for (int i = 0; i < gharib.size(); ++i) {
        // The divider goes before a meaning only when something already stands above it, so the
        // section does not open with a line.
        if (i > 0 || hasInfoMeaning)
            blocks.append(divider(16));
        blocks.append(text(QStringLiteral("body"), gharib.at(i).meaning));
        // value returns an empty string past the end of the list, which covers the case where no
        // verse texts were read.
        const QString words = facts.gharibWords.value(i);
        if (!words.isEmpty())
            blocks.append(text(QStringLiteral("note"), words, 2));
    }
    const QList<NuzhaEntry> nuzha = matched.mid(0, 2);
    for (int i = 0; i < nuzha.size(); ++i) {
        if (!facts.gharib.isEmpty() || i > 0)
            blocks.append(divider(16));
        blocks.append(text(QStringLiteral("body"), nuzha.at(i).meaning));
        blocks.append(text(QStringLiteral("note"), QStringLiteral("نزهة الغلمان · المستوى ") + shown(nuzha.at(i).level), 2));
    }
    if (counterpart && counterpart->glossEn && !counterpart->glossEn->isEmpty()) {
        if (!facts.gharib.isEmpty() || !matched.isEmpty())
            blocks.append(divider(16));
        blocks.append(block(QStringLiteral("gloss"), {{QStringLiteral("label"), QStringLiteral("ترجمة حرفية")},
                                                      {QStringLiteral("text"), *counterpart->glossEn}}));
    }
    return blocks;
}

// Shared by the irab and sarf sections; the caller has already checked that the value is not
// empty.
QVariantList infoTextBlocks(const WordInfo& info, const QString& value)
{
    QVariantList blocks;
    if (!info.hafsText.isEmpty())
        blocks.append(text(QStringLiteral("note"), hafsNote(info.hafsText), 0, {{QStringLiteral("below"), 6}}));
    blocks.append(text(QStringLiteral("body"), value));
    return blocks;
}

// Each part is added only when the corpus has it, so the list can come back empty for a word with
// no form, lemma, relations or split.
QVariantList structureBlocks(const CorpusWord& c)
{
    QVariantList blocks;
    const QString description = formOf(c);
    if (!description.isEmpty())
        blocks.append(text(QStringLiteral("body"), description));
    // A single segment would only repeat the word, so the breakdown starts at two.
    if (c.segments.size() >= 2) {
        QVariantList segments;
        for (const CorpusSegment& s : c.segments)
            segments.append(QVariantMap{{QStringLiteral("text"), s.text}, {QStringLiteral("pos"), s.posAr.value_or(QString())}});
        blocks.append(block(QStringLiteral("segments"), {{QStringLiteral("segments"), segments}}));
    }
    const QString lemma = c.lemma.value_or(QString());
    if (!lemma.isEmpty() || !c.relations.isEmpty()) {
        QVariantList list;
        if (!lemma.isEmpty())
            list.append(chip(QStringLiteral("الأصل: ") + lemma, QStringLiteral("textSecondary")));
        for (const CorpusRelation& relation : c.relations) {
            // A relation without a chapter still gets its chip, but with an empty action.
            const QVariantMap open = relation.chapterId
                ? action(QStringLiteral("openChapter"), {{QStringLiteral("chapter"), *relation.chapterId}})
                : QVariantMap{};
            list.append(chip(relation.relation, QStringLiteral("relation"), open));
        }
        blocks.append(chips(list));
    }
    return blocks;
}

// Runs from the general to the particular: the root with its totals, its forms, a few other places
// of this form, then a chip that opens the whole root. The caller ensures that the word has a root
// and that its facts were read.
QVariantList rootBlocks(const CorpusWord& c, const RootFacts& root, const WordStudySectionInputs& inputs)
{
    QVariantList blocks;
    const QString rootText = c.root.value_or(QString());
    QVariantList line{segment(QStringLiteral("الجذر ")), segment(u'«' + rootText + u'»', true, true)};
    // The totals need the root's row. Without it the line names the root and stops there.
    if (root.row) {
        line.append(segment(QStringLiteral(" ورد في ") + nouns::place.count(root.row->occurrences) + QStringLiteral("، في ")
                            + nouns::ayah.count(root.row->ayahs) + QStringLiteral(" من ")
                            + nouns::surah.count(root.row->surahs)));
    }
    blocks.append(block(QStringLiteral("rich"), {{QStringLiteral("segments"), line}}));
    if (!root.forms.isEmpty()) {
        QVariantList list;
        // At most six forms are shown, in the order given. The one equal to the word's lemma is
        // marked strong.
        for (const CorpusRootForm& form : root.forms.mid(0, 6))
            list.append(chip(form.form + u' ' + shown(form.occurrences), QStringLiteral("primary"), {}, form.form == c.lemma));
        blocks.append(chips(list));
    }
    QList<CorpusPlace> others;
    for (const CorpusPlace& place : root.places) {
        // Keeps places with the same lemma outside the word's own ayah, so a second occurrence
        // within that ayah is not listed either.
        if (place.lemma == c.lemma && (place.surah != c.surah || place.ayah != c.ayah))
            others.append(place);
    }
    if (!others.isEmpty()) {
        blocks.append(gap(10));
        blocks.append(text(QStringLiteral("note"), QStringLiteral("هذه الصيغة في مواضع أخرى"), 0,
                           {{QStringLiteral("weight"), 700}}));
        blocks.append(gap(4));
        // Three places at most; the chip at the end leads to the rest.
        for (const CorpusPlace& place : others.mid(0, 3)) {
            const QString name = inputs.surahName ? inputs.surahName(place.surah) : QString::number(place.surah);
            // The label and the openAyah action both use mushafAyah, so the number the reader sees
            // is the one the tap opens. The comparison above uses ayah on both sides.
            const QString label = name + u' ' + shown(place.mushafAyah());
            blocks.append(block(QStringLiteral("placeRow"),
                                {{QStringLiteral("label"), label},
                                 {QStringLiteral("text"), place.text},
                                 {QStringLiteral("action"), action(QStringLiteral("openAyah"),
                                                                   {{QStringLiteral("surah"), place.surah},
                                                                    {QStringLiteral("ayah"), place.mushafAyah()}})}}));
        }
    }
    blocks.append(gap(8));
    blocks.append(chips({chip(QStringLiteral("كل مواضع الجذر"), QStringLiteral("primary"),
                              action(QStringLiteral("openRoot"), {{QStringLiteral("root"), rootText}}))}));
    return blocks;
}

} // namespace

// The kind of difference decides the wording and the look of the chip. A reading without a tier
// gives default facts, though buildWordStudyColumn does not open the section in that case.
ReadingTierChipFacts readingTierChipFacts(const WordReading& reading)
{
    if (!reading.tier)
        return {};
    switch (*reading.tier) {
    case ReadingTier::Farsh:
        return {QStringLiteral("يقرؤها قالون بخلاف حفص"), false, true};
    case ReadingTier::Usul: {
        QString label = QStringLiteral("من أصول قالون");
        // The rules' names follow a colon when there are any; otherwise the general label stands
        // alone.
        const QStringList rules = reading.rules();
        if (!rules.isEmpty())
            label += QStringLiteral(": ") + rules.join(QStringLiteral("، "));
        return {label, false, false};
    }
    case ReadingTier::Khilaf:
        return {QStringLiteral("قالون كحفص، وخالفهما غيرهما"), true, false};
    }
    // Reached only by a value outside the enumerators handled above.
    return {};
}

// Word rows come before pair rows, then the emphasised rows are moved to the front. Word rows A
// and B with pair row C, where B and C are emphasised, give B, C, A.
QVariantList readingNoteRows(const WordReading& reading)
{
    QVariantList all;
    // A row's label is the reading itself; the narration's own reading is emphasised.
    const auto add = [&all](const QList<ReadingRow>& rows, bool joined) {
        for (const ReadingRow& row : rows) {
            all.append(QVariantMap{{QStringLiteral("label"), row.reading},
                                   {QStringLiteral("emphasised"), row.qalun},
                                   {QStringLiteral("text"), row.text},
                                   {QStringLiteral("joined"), joined}});
        }
    };
    add(reading.wordRows, false);
    add(reading.pairRows, true);
    // The sort has to be stable: it compares only the emphasis, and the order among equal rows
    // must stay as added.
    std::stable_sort(all.begin(), all.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(QStringLiteral("emphasised")).toBool() && !b.toMap().value(QStringLiteral("emphasised")).toBool();
    });
    // The cut comes after the sort, so when there are more than six rows the plain ones are
    // dropped first.
    return all.mid(0, 6);
}

// Progress is tested before failure, so a state that carries both is shown as a running download.
// With neither, the text offers the pack.
QString packRowText(const WordInfoPackState& state)
{
    if (state.progress) {
        // The download fills 0.9 of the progress; the inflate and the checks take the rest.
        if (*state.progress >= StudyPack::kDownloadShare)
            return QStringLiteral("جارٍ تجهيز معاني الكلمات وإعرابها وصرفها…");
        // Rescales the download's part to a full percentage: a progress of 0.45 divided by 0.9
        // gives 50. Rounding can show 100 just before the text switches to the preparing stage.
        const qint64 percent = std::llround(*state.progress / StudyPack::kDownloadShare * 100.0);
        return QStringLiteral("جارٍ تنزيل معاني الكلمات وإعرابها وصرفها… ") + shown(percent) + QStringLiteral("٪");
    }
    if (state.failed)
        return QStringLiteral("تعذّر التنزيل. تحقق من الاتصال وحاول مرة أخرى.");
    // Over the sample data the pack is the sample's too: it is credited to no one.
    if (isSampleStudyData())
        return QStringLiteral("معنى كل كلمة وإعرابها وصرفها، عيّنة مولّدة آليًا للتجربة. تُنزَّل مرة واحدة.");
    return QStringLiteral("معنى كل كلمة وإعرابها وصرفها، من مركز تفسير للدراسات القرآنية. تُنزَّل مرة واحدة (نحو ١٫٥ ميغابايت).");
}

// Segments are joined without separators, so any space between them must be in their own text.
QString composeStudyRichText(const QVariantList& segments, const QString& accentColour)
{
    QString html;
    for (const QVariant& value : segments) {
        const QVariantMap s = value.toMap();
        // The text is escaped before the tags are added; escaping afterwards would turn the tags
        // themselves into visible text.
        QString piece = s.value(QStringLiteral("text")).toString().toHtmlEscaped();
        if (s.value(QStringLiteral("bold")).toBool())
            piece = QStringLiteral("<b>") + piece + QStringLiteral("</b>");
        // The colour sits inside a quoted attribute and is escaped for that reason. The accent
        // span goes outside the bold tag when both apply.
        if (s.value(QStringLiteral("accent")).toBool())
            piece = QStringLiteral("<span style=\"color:") + QString(accentColour).toHtmlEscaped() + QStringLiteral("\">")
                + piece + QStringLiteral("</span>");
        html += piece;
    }
    return html;
}

// Stands in for the sections when there is nothing to show. A selection of several words gets the
// wording for a phrase; one word, or none, gets the wording for a word. The key is fixed, so it
// does not tell selections apart.
WordStudyColumn failedWordStudyColumn(const WordStudySectionInputs& inputs)
{
    WordStudyColumn column;
    column.key = QStringLiteral("no-facts");
    column.noFactsText = inputs.words.size() > 1 ? QStringLiteral("لا يوجد لهذه العبارة شرح في كتب الغريب.")
                                                 : QStringLiteral("لا يوجد لهذه الكلمة تحليل بعد.");
    return column;
}

WordStudyColumn buildWordStudyColumn(const WordFacts& facts, const WordStudySectionInputs& inputs)
{
    if (inputs.words.isEmpty())
        return failedWordStudyColumn(inputs);
    const bool single = inputs.words.size() == 1;
    const SelectedWord& first = inputs.words.first();
    // The same lookup as in readFacts over the same corpus words, so facts.root belongs to the
    // word found here. It is empty for a selection of several words, which therefore gets no
    // nuzha, structure, root or Hafs section.
    const std::optional<CorpusWord> c = hafsCounterpart(inputs.words, facts.corpusWords);

    QList<NuzhaEntry> matched;
    if (c) {
        const QString skeleton = wordSkeleton(c->text);
        // The nuzha entries cover the whole ayah. Comparing skeletons picks the ones for this word
        // despite different marks or alifs, and an entry for the same word elsewhere in the ayah
        // matches too.
        for (const NuzhaEntry& entry : facts.nuzha) {
            if (wordSkeleton(entry.word) == skeleton)
                matched.append(entry);
        }
    }

    QVariantList sections;
    // A reading without a tier is skipped, because the section opens with the tier's chip.
    if (facts.reading && facts.reading->tier)
        sections.append(section(QStringLiteral("reading"), QStringLiteral("في رواية قالون"), 0xF687, readingBlocks(*facts.reading)));
    if (!facts.rasm.isEmpty())
        sections.append(section(QStringLiteral("rasm"), QStringLiteral("الرسم"), 0xF5AD, rasmBlocks(facts, first)));
    // This can add several sections at once, one for each tanzil group.
    if (!facts.tanzil.isEmpty())
        sections += tanzilSections(facts, first, inputs);
    const QVariantList meaning = meaningBlocks(facts, c, matched);
    if (!meaning.isEmpty())
        sections.append(section(QStringLiteral("meaning"), single ? QStringLiteral("المعنى") : QStringLiteral("معنى العبارة"),
                                0xF518, meaning));
    // Irab and sarf are separate sections, and each appears only when its own text is there.
    if (single && facts.info && !facts.info->irab.isEmpty())
        sections.append(section(QStringLiteral("irab"), QStringLiteral("الإعراب"), 0xF542, infoTextBlocks(*facts.info, facts.info->irab)));
    if (single && facts.info && !facts.info->sarf.isEmpty())
        sections.append(section(QStringLiteral("sarf"), QStringLiteral("الصرف"), 0xF5FD, infoTextBlocks(*facts.info, facts.info->sarf)));
    // Word info is read for single words only, so a phrase without it is expected and gets no pack
    // row.
    if (single && !facts.info) {
        const std::optional<double> p = inputs.pack.progress;
        const bool preparing = p && *p >= StudyPack::kDownloadShare;
        // Progress is scaled like the percentage in packRowText: 0.45 gives a bar at 0.5, while
        // 0.95 is capped at 1 and marked indeterminate. A value of -1 means that no progress is
        // reported.
        QVariantMap pack = block(QStringLiteral("packRow"),
                                 {{QStringLiteral("text"), packRowText(inputs.pack)},
                                  {QStringLiteral("progress"), p ? std::min(1.0, *p / StudyPack::kDownloadShare) : -1.0},
                                  {QStringLiteral("indeterminate"), preparing},
                                  {QStringLiteral("action"), action(QStringLiteral("downloadPack"))}});
        sections.append(section(QStringLiteral("pack"), QString(), 0, {pack}));
    }
    if (c) {
        sections.append(section(QStringLiteral("structure"), QStringLiteral("بنية الكلمة"), 0xF1B3, structureBlocks(*c)));
        // The root section needs both the root's name from the corpus word and the facts read for
        // it.
        if (c->root && !c->root->isEmpty() && facts.root)
            sections.append(section(QStringLiteral("root"), QStringLiteral("في القرآن"), 0xF4D8, rootBlocks(*c, *facts.root, inputs)));
        // These are the counterpart's own surah, ayah and word numbers, which may differ from
        // those of the selected word.
        const QString name = inputs.surahName ? inputs.surahName(c->surah) : QString::number(c->surah);
        sections.append(section(QStringLiteral("hafs"), QStringLiteral("المقابل في مصحف حفص"), 0xF362,
                                {block(QStringLiteral("hafsRow"),
                                       {{QStringLiteral("text"), c->text},
                                        {QStringLiteral("note"), name + QStringLiteral(" · الآية ") + shown(c->ayah)
                                                                     + QStringLiteral(" · الكلمة ") + shown(c->word)}})}));
    }

    // A single word without info has at least the pack row, so this is reached by a phrase with no
    // facts, or by a word whose info is blank and for which nothing else was found.
    if (sections.isEmpty())
        return failedWordStudyColumn(inputs);
    WordStudyColumn column;
    // Positions 12 and 13 without root facts give facts-12,13-false. The last part makes the key
    // change for the same selection once its root facts are present.
    column.key = QStringLiteral("facts-") + joinedPositions(inputs.positions) + u'-'
        + (facts.root ? QStringLiteral("true") : QStringLiteral("false"));
    column.sections = sections;
    return column;
}

} // namespace sq
