/*
 * Turns the asset's JSON text into a list of rules and a table of raw rows per ayah, then answers
 * look-ups from both. Parsing checks the shape down to every row being an array; the values inside
 * a row are checked when a look-up reads them, so a bad one surfaces there as RasmFormatError.
 * Rows name their rule by its position in the rule list, which therefore has to keep the asset's
 * order. The look-up by word filters the one by ayah, and the look-up by rule fills a cache on its
 * first call that later calls read.
 */
#include "data/rasm/rasm_data.h"

#include "core/platform/debug_log.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The result refers into the row, so the row must outlive it.
const JsonValue& elementOf(const JsonArray& row, qsizetype index, const char* what)
{
    if (index >= row.size())
        throw RasmFormatError(u"[Rasm] an entry has no "_s + QLatin1String(what));
    return row.at(index);
}

int intElement(const JsonArray& row, qsizetype index, const char* what)
{
    const JsonValue& value = elementOf(row, index, what);
    const std::optional<double> number = value.toDouble();
    // The finite test has to precede the cast below, because converting NaN or infinity to int is
    // undefined.
    if (!number || !std::isfinite(*number))
        throw RasmFormatError(u"[Rasm] an entry's "_s + QLatin1String(what) + u" is not a number"_s);
    return int(std::trunc(*number));
}

QString textElement(const JsonArray& row, qsizetype index, const char* what)
{
    const std::optional<QString> text = elementOf(row, index, what).toString();
    if (!text)
        throw RasmFormatError(u"[Rasm] an entry's "_s + QLatin1String(what) + u" is not a text"_s);
    return *text;
}

// Null gives nullopt, and any other value that is not a text throws. The exception is a plain
// Error, not RasmFormatError, because it belongs to parsing, where one bad rule fails the whole
// asset.
std::optional<QString> optionalText(const JsonValue& object, const char* key)
{
    const JsonValue& value = object[QLatin1String(key)];
    if (value.isNull())
        return std::nullopt;
    const std::optional<QString> text = value.toString();
    if (!text)
        throw Error(u"rule \""_s + QLatin1String(key) + u"\" is not a text"_s);
    return text;
}

QStringList optionalTexts(const JsonValue& object, const char* key)
{
    const JsonValue& value = object[QLatin1String(key)];
    if (value.isNull())
        return {};
    QStringList out;
    for (const JsonValue& item : value.asArray(QLatin1String(key))) {
        const std::optional<QString> text = item.toString();
        if (!text)
            throw Error(u"rule \""_s + QLatin1String(key) + u"\" holds a value that is not a text"_s);
        out << *text;
    }
    return out;
}

std::shared_ptr<const RasmRule> ruleOf(const JsonValue& value)
{
    value.asObject(u"a rule");
    auto rule = std::make_shared<RasmRule>();
    rule->id = value.requireString("id");
    // The result is dropped: this call, like those below for section, letter, op and note, is made
    // for its type check alone.
    value.requireString("chapter");
    optionalText(value, "section");
    rule->title = value.requireString("title");
    rule->statement = optionalText(value, "statement").value_or(QString());
    rule->page = int(std::trunc(value.requireDouble("page")));
    const JsonValue& pdfPage = value["pdf_page"];
    if (pdfPage.isNull()) {
        // Needs the page set above: page 12 without a pdf_page gives 13.
        rule->pdfPage = rule->page + 1;
    } else {
        const std::optional<double> number = pdfPage.toDouble();
        if (!number)
            throw Error(u"rule \"pdf_page\" is not a number"_s);
        rule->pdfPage = int(std::trunc(*number));
    }
    rule->explain = value.requireString("explain");
    rule->explainException = optionalText(value, "explain_exception");
    optionalText(value, "letter");
    optionalText(value, "op");
    rule->examples = optionalTexts(value, "examples");
    rule->exceptions = optionalTexts(value, "exceptions");
    optionalText(value, "note");
    return rule;
}

// Stores nothing. An absent key passes, but a present one must be an object whose values are all
// texts.
void requireTextMap(const JsonValue& root, const char* key)
{
    if (!root.contains(QLatin1String(key)))
        return;
    const JsonObject& object = root[QLatin1String(key)].asObject(QLatin1String(key));
    for (const QString& member : object.keys()) {
        if (!object.value(member).toString())
            throw Error(u"\""_s + QLatin1String(key) + u"\" holds a value that is not a text"_s);
    }
}

// Must produce the same text as the asset's keys, since the table is searched by exact string:
// surah 2, ayah 5 gives "2:5", without padding.
QString keyOf(int surah, int ayah)
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

} // namespace

RasmRole rasmRoleOf(const QString& code)
{
    if (code == u"e"_s)
        return RasmRole::Example;
    if (code == u"x"_s)
        return RasmRole::Exception;
    return RasmRole::Instance;
}

QString rasmRoleName(RasmRole role)
{
    switch (role) {
    case RasmRole::Example:
        return u"RasmRole.example"_s;
    case RasmRole::Exception:
        return u"RasmRole.exception"_s;
    case RasmRole::Instance:
        break;
    }
    return u"RasmRole.instance"_s;
}

QString RasmEntry::sentence() const
{
    // Tests presence, not content, so a note that is an empty text still wins over the rule's
    // explanation.
    if (note)
        return *note;
    if (role == RasmRole::Exception && rule && rule->explainException)
        return *rule->explainException;
    return rule ? rule->explain : QString();
}

std::shared_ptr<RasmData> RasmData::parse(const QString& text)
{
    const JsonValue root = JsonValue::parseOrThrow(text.toUtf8());
    // The comparison is between optionals, so a schema that is not a number yields nullopt and is
    // refused like a wrong version.
    if (!root.toObject() || root["schema"].toDouble() != std::optional<double>(2.0))
        return nullptr;
    auto data = std::make_shared<RasmData>();
    for (const JsonValue& value : root.requireArray("rules"))
        data->m_rules << ruleOf(value);
    const JsonObject& ayahs = root.requireObject("ayahs");
    for (const QString& key : ayahs.keys()) {
        const JsonValue& rows = ayahs.value(key);
        // Look-ups dereference the result of toArray() on the rows and on each row without testing
        // it. This check is what makes that valid.
        for (const JsonValue& row : rows.asArray(u"an ayah's entries"))
            row.asArray(u"an entry");
        data->m_ayahs.insert(key, rows);
    }
    if (root.contains("version") && !root["version"].isNumber())
        throw Error(u"\"version\" is not a number"_s);
    requireTextMap(root, "source");
    requireTextMap(root, "chapters");
    return data;
}

// A row is read by position: word number, rule index, role, code, word text, optional note. One
// value of the wrong type throws, and the entries gathered so far are lost.
QList<RasmEntry> RasmData::ofAyah(int surah, int ayah) const
{
    const auto found = m_ayahs.constFind(keyOf(surah, ayah));
    if (found == m_ayahs.constEnd())
        return {};
    QList<RasmEntry> out;
    for (const JsonValue& value : *found->toArray()) {
        const JsonArray& row = *value.toArray();
        const int index = intElement(row, 1, "rule index");
        // The skip comes before the remaining elements are read, so a row with an unknown rule
        // cannot throw over them.
        if (index < 0 || index >= m_rules.size())
            continue;
        RasmEntry entry;
        entry.word = intElement(row, 0, "word number");
        entry.role = rasmRoleOf(textElement(row, 2, "role"));
        textElement(row, 3, "code");
        entry.text = textElement(row, 4, "word");
        // A row of five elements and a row with null in sixth place both leave the note unset,
        // which lets sentence() fall back to the rule.
        if (row.size() > 5 && !row.at(5).isNull())
            entry.note = textElement(row, 5, "note");
        entry.rule = m_rules[index];
        out << entry;
    }
    return out;
}

// Builds the whole ayah's entries first, so a bad row of another word in the ayah throws here too.
// A word under several rules gives several entries.
QList<RasmEntry> RasmData::ofWord(int surah, int ayah, int word) const
{
    QList<RasmEntry> out;
    for (const RasmEntry& entry : ofAyah(surah, ayah)) {
        if (entry.word == word)
            out << entry;
    }
    return out;
}

const QList<RasmKnownPlace>& RasmData::placesOf(const std::shared_ptr<const RasmRule>& rule) const
{
    static const QList<RasmKnownPlace> none;
    if (!m_places) {
        // One list per rule, at the same index as in m_rules; a rule without rows keeps an empty
        // list.
        QList<QList<RasmKnownPlace>> places(m_rules.size());
        struct Key
        {
            int surah;
            int ayah;
            QString key;
        };
        QList<Key> keys;
        static const QRegularExpression shape(u"^([0-9]+):([0-9]+)$"_s);
        for (auto it = m_ayahs.cbegin(); it != m_ayahs.cend(); ++it) {
            const QRegularExpressionMatch match = shape.match(it.key());
            bool surahOk = false;
            bool ayahOk = false;
            const int surah = match.hasMatch() ? match.captured(1).toInt(&surahOk) : 0;
            const int ayah = match.hasMatch() ? match.captured(2).toInt(&ayahOk) : 0;
            // Both flags stay false when the key has the wrong shape, and toInt clears its flag
            // for a number too large for int.
            if (!surahOk || !ayahOk) {
                debugLog(u"[Rasm] ", u"bad ayah key "_s + it.key());
                continue;
            }
            keys.append({surah, ayah, it.key()});
        }
        // QHash iterates in no useful order, so the keys are sorted as numbers: 2:9 comes before
        // 2:10, which a text sort would reverse.
        std::sort(keys.begin(), keys.end(),
                  [](const Key& a, const Key& b) { return std::pair(a.surah, a.ayah) < std::pair(b.surah, b.ayah); });
        for (const Key& key : keys) {
            for (const JsonValue& value : *m_ayahs.value(key.key).toArray()) {
                const JsonArray& row = *value.toArray();
                // The try block sits inside the row loop so that a bad row costs its own place and
                // no other.
                try {
                    const int index = intElement(row, 1, "rule index");
                    if (index < 0 || index >= m_rules.size())
                        continue;
                    places[index].append({key.surah, key.ayah, intElement(row, 0, "word number"),
                                          textElement(row, 4, "word")});
                } catch (const RasmFormatError&) {
                    // A damaged row places nothing; its ayah's own look-up reports it.
                }
            }
        }
        // Stored after the loops have finished, so the cache is either unset or complete. It is
        // not rebuilt, which keeps returned references valid while this object lives.
        m_places = std::move(places);
    }
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i] == rule)
            return (*m_places)[i];
    }
    return none;
}

QStringList RasmData::ayahWords(const QString& text)
{
    // Split at ASCII white space (after trimming the ends), in one pass: this runs over every
    // verse when the word finder is built.
    auto isDigit = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
    };
    const QString trimmed = text.trimmed();
    QStringList words;
    qsizetype start = -1;
    bool digitsOnly = true;
    // Runs one step past the end with a made-up space, so the last word is closed by the same
    // branch as the others.
    for (qsizetype i = 0; i <= trimmed.size(); ++i) {
        const char16_t c = i < trimmed.size() ? trimmed[i].unicode() : u' ';
        const bool space = c == u' ' || (c >= u'\t' && c <= u'\r');
        if (!space) {
            if (start < 0) {
                start = i;
                digitsOnly = true;
            }
            digitsOnly = digitsOnly && isDigit(c);
            continue;
        }
        if (start >= 0) {
            const qsizetype length = i - start;
            // Dropped pieces take no word number. The sign is dropped when it stands alone;
            // attached to a word, it stays part of it.
            if (!digitsOnly && !(length == 1 && trimmed[start] == u'۞'))
                words << trimmed.mid(start, length);
            start = -1;
        }
    }
    return words;
}

} // namespace sq
