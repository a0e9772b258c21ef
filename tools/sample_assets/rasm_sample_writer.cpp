// The sample rasm asset "assets/data/rasm/reviv_rasm.json" (schema 2). No spelling book exists
// to copy, so its rules are gathered mechanically from six marks of the Uthmani text in its
// Qalun verses (the small alif, waw for alif before ta marbuta, ya for alif, the small waw, the
// small ya, the small upright zero). Each title ends " (عيّنة)" and each explanation begins
// "عيّنة: " and says it is gathered from the text's marks, not a book's rule. Every marked word
// is an entry at its position among the verse's words; a rule's first three distinct words are
// its examples, and two words of the same letters without the mark its exceptions. The cut
// table of the cited words is written beside it (`rasm_ink_writer.h`).

#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/rasm_ink_writer.h"
#include "tools/sample_assets/study_sample_text.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <functional>
#include <optional>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

struct SampleRule
{
    QString id;
    QString mark; // the mark's name in the title and explanation
    std::function<bool(const QString&)> marked;
    int page = 0;
    std::optional<int> pdfPage;
};

bool hasSmallAlifAlone(const QString& word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != u'\u0670')
            continue;
        const QChar before = i > 0 ? word[i - 1] : QChar();
        if (before != u'و' && before != u'ى')
            return true;
    }
    return false;
}

QList<SampleRule> sampleRules()
{
    return {
        {u"sample_small_alif"_s, u"الألف الصغيرة"_s, hasSmallAlifAlone, 6, {}},
        {u"sample_waw_for_alif"_s, u"الواو مكان الألف قبل التاء المربوطة"_s,
         [](const QString& w) { return w.contains(u"وٰة"_s); }, 24, 27},
        {u"sample_ya_for_alif"_s, u"الياء مكان الألف"_s, [](const QString& w) { return w.contains(u"ىٰ"_s); }, 42, {}},
        {u"sample_small_waw"_s, u"الواو الصغيرة"_s, [](const QString& w) { return w.contains(QChar(0x06E5)); }, 60, {}},
        {u"sample_small_ya"_s, u"الياء الصغيرة"_s, [](const QString& w) { return w.contains(QChar(0x06E6)); }, 78, {}},
        {u"sample_small_zero"_s, u"الصفر المستطيل القائم"_s, [](const QString& w) { return w.contains(QChar(0x06E0)); },
         96, {}},
    };
}

// The word's letters without marks and alifs: two spellings of one word, with and without a
// mark, share it.
QString lettersOf(const QString& word)
{
    static const QRegularExpression marks(
        u"[\\x{0610}-\\x{061A}\\x{064B}-\\x{065F}\\x{0670}\\x{06D6}-\\x{06ED}\\x{0640}\\x{08F0}-\\x{08FF}اٱأإآ]"_s);
    QString out = word;
    out.remove(marks);
    out.replace(u'ى', u'ي');
    out.replace(u'ة', u'ه');
    return out;
}

struct Occurrence
{
    int surah;
    int ayah;
    int word;
    QString text;
};

} // namespace

void writeRasmSample(AssetBuild& build, const OutputFolder& out)
{
    const QList<SampleRule> rules = sampleRules();
    QList<QList<Occurrence>> marked(rules.size());
    QHash<QString, QList<Occurrence>> byLetters;
    for (const QalunSurah& surah : build.text.surahs) {
        for (const QalunAyah& ayah : surah.ayahs) {
            for (qsizetype w = 0; w < ayah.words.size(); ++w) {
                // The word as the verse's text holds it: the sajda sign rides on the last word.
                QString text = ayah.words[w].text;
                if (ayah.sajda && w + 1 == ayah.words.size())
                    text += QChar(0x06E9); // the sajda sign
                const Occurrence at{surah.number, ayah.ayah, int(w + 1), text};
                byLetters[lettersOf(at.text)].append(at);
                for (qsizetype r = 0; r < rules.size(); ++r) {
                    if (rules[r].marked(at.text))
                        marked[r].append(at);
                }
            }
        }
    }

    QJsonArray ruleRows;
    QMap<QString, QJsonArray> ayahs; // key order is not the reading order; readers sort
    int entries = 0;
    QList<RasmCitedWord> cited; // every rule's cited words at a place each, for the cut table
    auto add = [&](const Occurrence& at, int rule, const QString& role) {
        QJsonArray row{at.word, rule, role, u"s%1"_s.arg(rule + 1), at.text};
        // Some entries carry a note of their own; it says only what the entry is.
        if (++entries % 97 == 0)
            row.append(kSampleLabel + u"موضع جُمع آليًا من علامة الكلمة."_s);
        ayahs[QString::number(at.surah) + u':' + QString::number(at.ayah)].append(row);
    };

    for (qsizetype r = 0; r < rules.size(); ++r) {
        const SampleRule& rule = rules[r];
        QStringList examples;
        QSet<QString> markedLetters;
        for (const Occurrence& at : marked[r]) {
            if (examples.size() < 3 && !examples.contains(at.text))
                examples << at.text;
            markedLetters.insert(lettersOf(at.text));
        }
        // Words of the same letters that lack the mark, in mushaf order.
        QStringList exceptions;
        QList<Occurrence> exceptionPlaces;
        for (const Occurrence& at : marked[r]) {
            for (const Occurrence& other : byLetters.value(lettersOf(at.text))) {
                if (exceptions.size() >= 2)
                    break;
                if (!rule.marked(other.text) && !exceptions.contains(other.text)) {
                    exceptions << other.text;
                    exceptionPlaces << other;
                }
            }
            if (exceptions.size() >= 2)
                break;
        }
        if (r == 0)
            examples << u"فاعل"_s; // a template, as books cite them

        QString statement;
        if (examples.size() >= 3)
            statement = u"عيّنة: من أمثلته ﴿%1، %2﴾ و ﴿%3﴾"_s.arg(examples[0], examples[1], examples[2]);
        const QString explain = kSampleLabel + u"كلمات جُمعت آليًا من علامة «%1» في نص المصحف، وليست قاعدة من كتاب."_s.arg(rule.mark);
        QJsonObject row{{u"id"_s, rule.id},
                        {u"chapter"_s, u"sample"_s},
                        {u"section"_s, QJsonValue()},
                        {u"title"_s, rule.mark + u" (عيّنة)"_s},
                        {u"statement"_s, statement.isEmpty() ? QJsonValue() : QJsonValue(statement)},
                        {u"page"_s, rule.page},
                        {u"explain"_s, explain},
                        {u"explain_exception"_s, exceptions.isEmpty()
                                                     ? QJsonValue()
                                                     : QJsonValue(kSampleLabel + u"كلمات بالحروف نفسها دون العلامة."_s)},
                        {u"letter"_s, QJsonValue()},
                        {u"op"_s, QJsonValue()},
                        {u"examples"_s, QJsonArray::fromStringList(examples)},
                        {u"exceptions"_s, QJsonArray::fromStringList(exceptions)},
                        {u"note"_s, QJsonValue()}};
        if (rule.pdfPage)
            row.insert(u"pdf_page"_s, *rule.pdfPage);
        ruleRows.append(row);

        for (const QString& example : examples) {
            RasmCitedWord word{rule.id, example};
            for (const Occurrence& at : marked[r]) {
                if (at.text == example) {
                    word = {rule.id, example, at.surah, at.ayah, at.word};
                    break;
                }
            }
            cited << word;
        }
        for (const Occurrence& at : exceptionPlaces)
            cited << RasmCitedWord{rule.id, at.text, at.surah, at.ayah, at.word};
        for (const Occurrence& at : marked[r])
            add(at, int(r), examples.contains(at.text) ? u"e"_s : u"i"_s);
        for (const Occurrence& at : exceptionPlaces)
            add(at, int(r), u"x"_s);
    }

    QJsonObject ayahObject;
    for (auto it = ayahs.cbegin(); it != ayahs.cend(); ++it)
        ayahObject.insert(it.key(), it.value());
    const QJsonObject root{{u"schema"_s, 2},
                           {u"version"_s, 1},
                           {u"source"_s, QJsonObject{{u"name"_s, kSampleField}}},
                           {u"chapters"_s, QJsonObject{{u"sample"_s, u"علامات الرسم (عيّنة)"_s}}},
                           {u"rules"_s, ruleRows},
                           {u"ayahs"_s, ayahObject}};
    out.write(u"assets/data/rasm/reviv_rasm.json"_s, QJsonDocument(root).toJson(QJsonDocument::Compact));
    writeRasmInkSample(build, out, cited);
}

} // namespace sq::sample_assets
