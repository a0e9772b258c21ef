/*
 * Builds the tray's tool rows in two stages: the loaded sections are first reduced to plain counts
 * and flags, then those are worded into rows. The merged rows of the compact tray are made from
 * the finished rows, not from the counts, and they read numbers back out of the subtitles, so the
 * wording of a phrase also affects a merged count. The one piece of shared state is the rasm
 * book's name, which has to be set before the rows are built to appear in them.
 */
#include "features/quran/tray/tray_tool_rows.h"

#include "core/numerals/arabic_noun.h"
#include "core/numerals/numerals.h"
#include "core/theme/app_colors.h"
#include "features/quran/shared/reader_study_text.h"
#include "features/quran/tray/ayah_tray_state.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QVariantMap>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

using T = TrayTool;

const QString kTrayNothingForAyah = u"لا يوجد لهذه الآية"_s;
const QString kTrayDot = u" · "_s;

QString joinedTrayParts(const QStringList& parts)
{
    return parts.join(kTrayDot);
}

// A section's entries: its value as a list, or the list under "entries".
QVariantList trayEntriesOf(const QVariant& value)
{
    // A section with no value yet is neither a list nor a map, so it falls through to the empty
    // list and counts as 0.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
        return value.toList();
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().value(u"entries"_s).toList();
    return {};
}

QVariantList trayExtrasList(const QVariantMap& extras, const QString& key)
{
    // A missing key gives an invalid variant, whose list is empty, so callers need no check of
    // their own.
    return extras.value(key).toList();
}

QList<bool> trayTalkFlags(const QVariantList& entries)
{
    QList<bool> flags;
    flags.reserve(entries.size());
    // Gives one flag per entry, false where the field is missing, so the size of the result is
    // also the number of entries.
    for (const QVariant& entry : entries)
        flags << entry.toMap().value(u"isTalk"_s).toBool();
    return flags;
}

// Distinct non-empty values of a field, in order of first appearance.
QStringList trayDistinctField(const QVariantList& entries, const QString& field)
{
    QStringList out;
    for (const QVariant& entry : entries) {
        // Trimming comes before the comparison, so two values that differ only in outer spaces
        // count once.
        const QString value = entry.toMap().value(field).toString().trimmed();
        if (!value.isEmpty() && !out.contains(value))
            out << value;
    }
    return out;
}

// Accepts a bare string or a map with a "text" field. Text made only of white space counts as
// none.
bool trayHasText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return !value.toString().trimmed().isEmpty();
    if (value.typeId() == QMetaType::QVariantMap)
        return !value.toMap().value(u"text"_s).toString().trimmed().isEmpty();
    return false;
}

// What the add step of trayToolRows needs to word a row. The waiting line and the phrase may stay
// empty only when a fixed subtitle is given, because calling an empty std::function throws.
struct TrayRowSpec
{
    bool loading = false;
    int count = 0;
    QString waiting;
    std::function<QString(int)> phrase;
};

} // namespace

TrayRowInk currentTrayRowInk()
{
    const MushafChrome chrome = AppColors::current();
    // The chrome is captured by copy because the local one is gone when the returned tint is
    // called.
    return {chrome.textPrimary(), chrome.textSecondary(), chrome.border(), chrome.isDark(),
            [chrome](const QColor& colour) { return chrome.tint(colour); }};
}

QString trayStudyLine(bool loading, int count, const QString& waiting, const std::function<QString(int)>& phrase)
{
    // Loading wins over the count: a row fed by two sections may already have a partial count, and
    // that must not be worded as final. The phrase therefore runs only for a loaded, non-zero
    // count.
    if (loading)
        return waiting;
    if (count != 0)
        return phrase(count);
    return kTrayNothingForAyah;
}

QString trayCountWithTalks(const ArabicNoun& noun, const QList<bool>& isTalk)
{
    // Splits the entries into written ones and clips and leaves out an empty side. Flags of true,
    // false, false give 2 written and 1 clip, joined by the dot with the written part first; three
    // clips alone give just the clip part.
    const int talks = int(isTalk.count(true));
    const int written = int(isTalk.size()) - talks;
    QStringList parts;
    if (written > 0)
        parts << noun.count(written);
    if (talks > 0)
        parts << nouns::clip.count(talks);
    return joinedTrayParts(parts);
}

QString trayAhkamCount(const QList<bool>& isTalk)
{
    return trayCountWithTalks(nouns::benefit, isTalk);
}

namespace {

QString& rasmBook()
{
    // Created on first use and handed out by reference, so the setter and the reader share one
    // string. Rows already built keep the name they were worded with.
    static QString name = u"«إنباء الغمر»"_s;
    return name;
}

QString trayRasmBookName()
{
    return rasmBook();
}

} // namespace

void setTrayRasmBookName(const QString& name)
{
    rasmBook() = name;
}

QString trayQiraatWords(int n)
{
    // One and two are written out as the singular and the dual, without a digit. Zero does not get
    // here from the rows, since trayStudyLine answers it first.
    if (n == 1)
        return u"خلاف في كلمة واحدة"_s;
    if (n == 2)
        return u"خلاف في كلمتين"_s;
    return u"خلاف في "_s + nouns::word.count(n);
}

std::optional<int> trayLeadingCount(const QString& text)
{
    // The digits must open the line and be followed by white space: "12 x" matches, while "12"
    // alone or a line that opens with a word does not.
    static const QRegularExpression leading(u"^([0-9\u0660-\u0669]+)\\s"_s);
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(1);
    for (QChar& c : digits) {
        // toInt reads in the C locale, so Arabic-Indic digits are first shifted to Western ones:
        // U+0663 is 3 above U+0660 and becomes '3'.
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    // A run of digits too long for an int fails the conversion and gives no count instead of a
    // wrong one.
    return ok ? std::optional<int>(value) : std::nullopt;
}

int trayToolIcon(TrayTool tool)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a tool added without an icon. Irab and Qiraat share a code point, so an icon does not
    // identify its tool.
    switch (tool) {
    case T::Tafsir: return 0xF518;
    // The headphones exist in the solid face only.
    case T::Audio: return 0xF025;
    case T::Translation: return 0xF1AB;
    case T::Asbab: return 0xF70E;
    case T::Nasekh: return 0xF0EC;
    case T::Irab: return 0xF687;
    case T::Mutashabihat: return 0xF363;
    case T::SurahInfo: return 0xF05A;
    case T::WordMeanings: return 0xE522;
    case T::Sarf: return 0xF5FD;
    case T::Balagha: return 0xF56B;
    case T::Topics: return 0xF02C;
    case T::Mawsuah: return 0xF558;
    case T::Waqafat: return 0xF0EB;
    case T::Qiraat: return 0xF687;
    case T::Ahkam: return 0xF24E;
    case T::Fatwas: return 0xF66F;
    case T::Corpus: return 0xF4D8;
    case T::Qa: return 0xF059;
    case T::Sayings: return 0xF10E;
    case T::Nuzha: return 0xF19D;
    case T::Rasm: return 0xF5AD;
    case T::WordStudy: return 0xF031;
    }
    // Reached only by a value outside the cases above; it answers with the same code point as
    // Tafsir.
    return 0xF518;
}

bool trayToolIconRegular(TrayTool tool)
{
    return tool == T::Waqafat || tool == T::Qa;
}

QColor trayToolAccent(TrayTool tool)
{
    // The values are 0xAARRGGBB, and fromRgba keeps the alpha, so the leading FF is needed for an
    // opaque colour. Asbab and Topics share an accent.
    switch (tool) {
    case T::Tafsir: return QColor::fromRgba(0xFF8B6BAE);
    case T::Audio: return QColor::fromRgba(0xFF4EAEB1);
    case T::Translation: return QColor::fromRgba(0xFF5B9BD5);
    case T::Asbab: return QColor::fromRgba(0xFFD4915E);
    case T::Nasekh: return QColor::fromRgba(0xFF8B6B4A);
    case T::Irab: return QColor::fromRgba(0xFF70AD47);
    case T::Mutashabihat: return QColor::fromRgba(0xFFE06B8A);
    case T::SurahInfo: return QColor::fromRgba(0xFF3F8FB0);
    case T::WordMeanings: return QColor::fromRgba(0xFF5A6EA8);
    case T::Sarf: return QColor::fromRgba(0xFF2E8B57);
    case T::Balagha: return QColor::fromRgba(0xFF9B59B6);
    case T::Topics: return QColor::fromRgba(0xFFD4915E);
    case T::Mawsuah: return QColor::fromRgba(0xFF1E8A7A);
    case T::Waqafat: return QColor::fromRgba(0xFFD4A843);
    case T::Qiraat: return QColor::fromRgba(0xFF6A5ACD);
    case T::Ahkam: return QColor::fromRgba(0xFF2F7D6B);
    case T::Fatwas: return QColor::fromRgba(0xFFB0614A);
    case T::Corpus: return QColor::fromRgba(0xFF3F7FB0);
    case T::Qa: return QColor::fromRgba(0xFF7A5BA6);
    case T::Sayings: return QColor::fromRgba(0xFF9C6B30);
    case T::Nuzha: return QColor::fromRgba(0xFFC0392B);
    case T::Rasm: return QColor::fromRgba(0xFF8A5A2B);
    // Word study has no accent: it gets an invalid QColor, which callers can tell apart with
    // isValid.
    case T::WordStudy: break;
    }
    return {};
}

QList<TrayToolRow> trayToolRows(const TrayToolStudy& s, const TrayRowInk& ink)
{
    const auto word = [](int n) { return nouns::word.count(n); };
    QList<TrayToolRow> rows;
    // Appends one row in the order of the calls below, so moving a call moves its row. The phrases
    // run in here, while the study is still alive, which is why they may capture it by reference;
    // a phrase kept in the row would need its own copy.
    const auto add = [&](TrayTool tool, const TrayRowSpec& spec, std::optional<bool> dimmedOverride = {},
                         std::optional<QString> fixedSubtitle = {}) {
        TrayToolRow out;
        out.tool = tool;
        out.regular = trayToolIconRegular(tool);
        CardActionRow& row = out.row;
        row.icon = trayToolIcon(tool);
        row.glyph = trayToolGlyph(tool);
        row.title = trayToolLabel(tool);
        row.count = spec.count;
        // A fixed subtitle bypasses trayStudyLine altogether, so the waiting line and the phrase
        // are not touched.
        row.subtitle = fixedSubtitle ? *fixedSubtitle : trayStudyLine(spec.loading, spec.count, spec.waiting, spec.phrase);
        // By default a row is dimmed only once its loading is over and nothing was found. A row
        // still loading stays lit even though its count is 0.
        row.dimmed = dimmedOverride ? *dimmedOverride : (!spec.loading && spec.count == 0);
        row.dark = ink.dark;
        row.ink = ink.text;
        row.muted = ink.secondary;
        row.line = ink.rule;
        row.iconColor = ink.tint ? ink.tint(trayToolAccent(tool)) : trayToolAccent(tool);
        row.chevron = true;
        rows << out;
    };

    // The tafsir row is never dimmed; with no books it shows a general line instead of a count of
    // zero.
    const QString tafsirLine = s.tafsirBooks == 0 ? u"من كتب التفسير"_s : nouns::tafsir.count(s.tafsirBooks);
    add(T::Tafsir, {false, s.tafsirBooks, {}, {}}, false, tafsirLine);
    {
        TrayRowSpec audio{false, 0, {}, {}};
        add(T::Audio, audio, false, u"الاستماع بصوت القارئ"_s);
        // The add step sets the count to 0, but audio has nothing to count, so the number is
        // removed. This has to follow the audio call directly, because it changes the last row.
        rows.last().row.count.reset();
    }
    // A text that is either there or not is passed as 1 or 0, so the common rules for the line and
    // the dimming apply to it too.
    add(T::Translation, {s.translationLoading, s.translationText ? 1 : 0, u"الترجمة إلى الإنجليزية"_s,
                         [](int) { return u"الترجمة إلى الإنجليزية"_s; }});
    {
        QStringList sources;
        if (s.soundAsbabText)
            sources << u"صحيح أسباب النزول"_s;
        // The line names each author once, while the count below takes every book entry. Two
        // entries by one author plus the sound text count 3 but name two sources.
        for (const QString& author : s.asbabBookAuthors) {
            if (!author.trimmed().isEmpty() && !sources.contains(author.trimmed()))
                sources << author.trimmed();
        }
        add(T::Asbab, {s.asbabLoading, int(s.asbabBookAuthors.size()) + (s.soundAsbabText ? 1 : 0),
                       u"سياق نزول الآية"_s, [sources](int) { return joinedTrayParts(sources); }});
    }
    // A neutral line about the source of the abrogation notes.
    add(T::Nasekh, {s.extrasLoading, s.nasekh, u"ما قيل في نسخ الآية"_s,
                    [](int) { return u"من كتاب «الإيضاح» في الناسخ والمنسوخ"_s; }});
    add(T::Irab, {s.irabLoading, s.irabText ? 1 : 0, u"إعراب كلمات الآية"_s, [](int) { return u"إعراب كلمات الآية"_s; }});
    // The count adds both kinds, and the phrase names only those present: 2 similar ayahs and no
    // notes give the ayah part alone.
    add(T::Mutashabihat, {s.mutashabihatLoading, s.similarAyahs + s.precisionNotes, u"آيات متشابهة قد تُشكِل على الحافظ"_s,
                          [&s](int) {
                              QStringList parts;
                              if (s.similarAyahs > 0)
                                  parts << nouns::similarAyah.count(s.similarAyahs);
                              if (s.precisionNotes > 0)
                                  parts << nouns::notice.count(s.precisionNotes) + u" في الضبط"_s;
                              return joinedTrayParts(parts);
                          }});
    add(T::SurahInfo, {s.extrasLoading, s.surahInfo ? 1 : 0, u"أسماؤها ومقاصدها وفضلها"_s,
                       [&s](int) { return u"أسماء سورة "_s + s.surahName + u" ومقاصدها وفضلها"_s; }});
    add(T::WordMeanings, {s.meaningsLoading, s.meaningWords, u"شرح كلمات الآية كلمةً كلمة"_s,
                          [word](int n) { return word(n) + u" في كتب الغريب"_s; }});
    // A neutral waiting line: the books are named once they are loaded.
    add(T::Sarf, {s.sarfLoading, int(s.sarfBooks.size()), u"من كتب مشكل إعراب القرآن"_s,
                  [&s](int) { return joinedTrayParts(s.sarfBooks); }});
    add(T::Balagha, {s.balaghaLoading, int(s.balaghaTalks.size()), u"الأساليب البلاغية في الآية"_s,
                     [&s](int) { return trayCountWithTalks(nouns::rhetoricalBenefit, s.balaghaTalks); }});
    add(T::Topics, {s.topicsLoading, s.topics, u"المواضيع والأبواب التي تتناولها الآية"_s,
                    [](int n) { return nouns::topic.count(n); }});
    add(T::Mawsuah, {s.mawsuahLoading, s.mawsuahTopics, u"موضوعات الموسوعة التي تذكر هذه الآية"_s,
                     [](int n) { return nouns::topic.count(n) + u" في الموسوعة"_s; }});
    add(T::Waqafat, {s.waqafatLoading, int(s.waqafatTalks.size()), u"تأملات وتدبّرات من أهل العلم"_s,
                     [&s](int) { return trayCountWithTalks(nouns::pause, s.waqafatTalks); }});
    add(T::Qiraat, {s.qiraatLoading, s.qiraatWords, u"اختلافات القراءات العشر"_s, [](int n) { return trayQiraatWords(n); }});
    add(T::Ahkam, {s.extrasLoading, int(s.ahkamTalks.size()), u"ما يُستنبط من الآية من أحكام"_s,
                   [&s](int) { return trayAhkamCount(s.ahkamTalks); }});
    add(T::Fatwas, {s.extrasLoading, s.fatwas, u"فتاوى أهل العلم المتصلة بالآية"_s, [](int n) { return nouns::fatwa.count(n); }});
    add(T::Corpus, {s.extrasLoading, s.corpusWords, u"جذر كل كلمة وصرفها وإعرابها"_s,
                    [word](int n) { return word(n) + u": الجذر والصرف والإعراب"_s; }});
    add(T::Qa, {s.extrasLoading, s.questions, u"أسئلة وأجوبة على الآية"_s, [](int n) { return nouns::question.count(n); }});
    // While the sayings are neither installed nor loading, the row has a count of 0 but is forced
    // to stay lit, with a line saying they are downloaded once.
    if (s.sayingsInstalled || s.sayingsLoading)
        add(T::Sayings, {s.sayingsLoading, s.sayings, u"ما رُوي عن السلف في الآية"_s,
                         [](int n) { return nouns::narration.count(n); }});
    else
        add(T::Sayings, {false, 0, {}, {}}, false, u"ما رُوي عن السلف في الآية · يُنزَّل مرة"_s);
    add(T::Nuzha, {s.nuzhaLoading, s.nuzha, u"غريب القرآن من مقرر الأوقاف للكتاتيب"_s,
                   [word](int n) { return word(n) + u" من غريب القرآن"_s; }});
    // Read once per build, so the waiting line and the phrase name the same book.
    const QString book = trayRasmBookName();
    add(T::Rasm, {s.rasmLoading, s.rasmWords, u"رسم كلمات الآية من "_s + book,
                  [word, book](int n) { return word(n) + u" في "_s + book; }},
        !s.rasmLoading && s.rasmEntries == 0);
    return rows;
}

// The pointer refers into the given list: it is valid only while that list lives and is not
// changed. A tool without a row gives null.
const TrayToolRow* trayRowOf(const QList<TrayToolRow>& rows, TrayTool tool)
{
    for (const TrayToolRow& row : rows) {
        if (row.tool == tool)
            return &row;
    }
    return nullptr;
}

std::optional<TrayToolRow> trayCompactRow(TrayTool tool, const QList<TrayToolRow>& rows, bool hasWordCard,
                                          const TrayRowInk& ink)
{
    // trayToolRows makes no word study row, so it is built here. Its icon colour, count and
    // chevron keep the defaults of CardActionRow.
    if (tool == T::WordStudy) {
        if (!hasWordCard)
            return std::nullopt;
        TrayToolRow out;
        out.tool = T::WordStudy;
        out.row.icon = trayToolIcon(T::WordStudy);
        out.row.glyph = TrayGlyph::Type;
        out.row.title = u"دراسة الكلمة"_s;
        out.row.subtitle = u"الجذر والصيغة والغريب والتلقين"_s;
        out.row.dark = ink.dark;
        out.row.ink = ink.text;
        out.row.muted = ink.secondary;
        out.row.line = ink.rule;
        return out;
    }
    const QList<TrayTool> group = tray_tools::mergeGroupOf(tool);
    // A tool that heads no merge group is shown by its own row, copied so that it does not depend
    // on the list.
    if (group.isEmpty()) {
        const TrayToolRow* row = trayRowOf(rows, tool);
        return row ? std::optional<TrayToolRow>(*row) : std::nullopt;
    }
    QList<const TrayToolRow*> parts;
    for (TrayTool member : group) {
        if (const TrayToolRow* row = trayRowOf(rows, member))
            parts << row;
    }
    if (parts.isEmpty())
        return std::nullopt;
    QList<const TrayToolRow*> live;
    // Rows still loading are not dimmed, so they count as live and their waiting lines appear in
    // the merged line.
    for (const TrayToolRow* part : parts) {
        if (!part->row.dimmed)
            live << part;
    }
    int count = 0;
    QStringList lines;
    for (const TrayToolRow* part : live) {
        // Adds the number that opens each line, not the member's own count. Lines opening with 12
        // and 3 add up to 15, and a line that opens with a word adds 0.
        count += trayLeadingCount(part->row.subtitle).value_or(0);
        lines << trayToolShortName(part->tool) + u"، "_s + part->row.subtitle;
    }
    // The look comes from the first member present, live or not, so the icon does not change as
    // the contents of the ayah do.
    const CardActionRow& first = parts.first()->row;
    TrayToolRow out;
    out.tool = tool;
    out.regular = parts.first()->regular;
    out.row.icon = first.icon;
    out.row.dark = first.dark;
    out.row.ink = first.ink;
    out.row.muted = first.muted;
    out.row.line = first.line;
    out.row.glyph = trayToolGlyph(tool);
    out.row.title = trayToolDisplayName(tool);
    // With no live member, the first member's line stands for the whole group.
    out.row.subtitle = live.isEmpty() ? first.subtitle : joinedTrayParts(lines);
    out.row.count = count;
    out.row.dimmed = live.isEmpty();
    return out;
}

// Reads each section as it is now. A section that has not arrived gives zeros and false flags, and
// only its loading flag tells that apart from an ayah with nothing, so each count must be read
// together with its flag.
TrayToolStudy trayToolStudyOf(const AyahTrayState& state, const QString& surahName)
{
    TrayToolStudy s;
    using S = TraySection;
    const auto loading = [&](S section) { return state.sectionLoading(section); };
    const auto value = [&](S section) { return state.sectionValue(section); };
    const QVariantMap extras = value(S::Extras).toMap();
    s.extrasLoading = loading(S::Extras);
    s.tafsirBooks = int(state.tafsirBooks().size());
    s.translationLoading = loading(S::Translation);
    s.translationText = trayHasText(value(S::Translation));
    // The asbab row draws on two sections, so it waits for both; otherwise it could say there is
    // nothing while the books are still on their way.
    s.asbabLoading = loading(S::Asbab) || s.extrasLoading;
    s.soundAsbabText = trayHasText(value(S::Asbab));
    // An entry without an author still adds an empty string, because the size of this list is the
    // number of books.
    for (const QVariant& entry : trayExtrasList(extras, u"asbabBooks"_s))
        s.asbabBookAuthors << entry.toMap().value(u"author"_s).toString();
    s.nasekh = int(trayExtrasList(extras, u"nasekh"_s).size());
    s.irabLoading = loading(S::Irab);
    s.irabText = trayHasText(value(S::Irab));
    s.mutashabihatLoading = loading(S::Mutashabihat) || s.extrasLoading;
    s.similarAyahs = int(trayEntriesOf(value(S::Mutashabihat)).size());
    s.precisionNotes = int(trayExtrasList(extras, u"mutashabihatNotes"_s).size());
    // The key has to be there with a value: one that holds null counts as no surah information.
    s.surahInfo = !extras.value(u"surahInfo"_s).isNull() && extras.contains(u"surahInfo"_s);
    s.surahName = surahName;
    s.meaningsLoading = loading(S::Meanings);
    {
        QSet<QString> words;
        for (const QVariant& entry : trayEntriesOf(value(S::Meanings))) {
            // Words are counted by their study key, so three entries of which two share a key
            // count 2. An entry with an empty key is left out.
            const QString word = studyWordKey(entry.toMap().value(u"word"_s).toString());
            if (!word.isEmpty())
                words.insert(word);
        }
        s.meaningWords = int(words.size());
    }
    s.sarfLoading = loading(S::Sarf);
    s.sarfBooks = trayDistinctField(trayEntriesOf(value(S::Sarf)), u"bookName"_s);
    s.balaghaLoading = loading(S::Balagha);
    s.balaghaTalks = trayTalkFlags(trayEntriesOf(value(S::Balagha)));
    s.topicsLoading = loading(S::Topics);
    s.topics = int(trayEntriesOf(value(S::Topics)).size());
    s.mawsuahLoading = loading(S::Mawsuah);
    s.mawsuahTopics = int(trayEntriesOf(value(S::Mawsuah)).size());
    s.waqafatLoading = loading(S::Waqafat);
    s.waqafatTalks = trayTalkFlags(trayEntriesOf(value(S::Waqafat)));
    s.qiraatLoading = loading(S::Qiraat) || s.extrasLoading;
    {
        const QVariantList words = trayExtrasList(extras, u"qiraatAshr"_s);
        // The extras list is preferred, and its entries of kind "surah" are not counted: three
        // entries with one of that kind give 2. If all are of that kind the count stays 0, since
        // the section below is read only when the list is empty.
        if (!words.isEmpty()) {
            for (const QVariant& entry : words) {
                if (entry.toMap().value(u"kind"_s).toString() != u"surah"_s)
                    ++s.qiraatWords;
            }
        } else {
            s.qiraatWords = int(trayDistinctField(trayEntriesOf(value(S::Qiraat)), u"word"_s).size());
        }
    }
    s.ahkamTalks = trayTalkFlags(trayExtrasList(extras, u"ahkam"_s));
    s.fatwas = int(trayExtrasList(extras, u"fatwas"_s).size());
    s.corpusWords = int(trayExtrasList(extras, u"corpusWords"_s).size());
    s.questions = int(trayExtrasList(extras, u"qaItems"_s).size());
    s.sayingsLoading = loading(S::Sayings);
    {
        const QVariant sayings = value(S::Sayings);
        // The flag sits in the section's map, so a section with no value yet reads as not
        // installed; the loading flag then keeps the waiting line on the row.
        s.sayingsInstalled = sayings.toMap().value(u"installed"_s).toBool();
        // The entries are groups, so their sayings are summed: groups of 2 and 3 give 5.
        for (const QVariant& group : trayEntriesOf(sayings))
            s.sayings += int(group.toMap().value(u"sayings"_s).toList().size());
    }
    s.nuzhaLoading = loading(S::Nuzha);
    s.nuzha = int(trayEntriesOf(value(S::Nuzha)).size());
    s.rasmLoading = loading(S::Rasm);
    {
        const QVariantList rasm = trayEntriesOf(value(S::Rasm));
        s.rasmEntries = int(rasm.size());
        // Several entries may belong to one word, so words are counted by distinct position:
        // entries at 2, 2 and 5 are 3 entries and 2 words. Entries without a position all read as
        // 0 and count as one word.
        QSet<int> positions;
        for (const QVariant& entry : rasm)
            positions.insert(entry.toMap().value(u"position"_s).toInt());
        s.rasmWords = int(positions.size());
    }
    return s;
}

} // namespace sq
