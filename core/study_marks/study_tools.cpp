/*
 * Defines the study tools as fixed tables: stored names, catalogue records and hub groups. A
 * stored name is turned into an id by its position in the name table, and the id is then searched
 * for in the catalogue; groups hold ids only and fetch their records the same way. The tables are
 * tied together by StudyToolId, so a new tool needs an enum value, a name, a catalogue record and
 * a place in a group. The lists are built on first use and shared by reference afterwards.
 */
#include "core/study_marks/study_tools.h"

#include <array>

namespace sq {
namespace {

using namespace Qt::StringLiterals;

// Indexed by the enum's value, so the order must match StudyToolId exactly: irab is value 4 and
// u"irab" stands at index 4. A name missing from the end would still compile and leave a null
// pointer. The spellings match the tool names used by StudyPlaces, which lets studyToolOf find the
// tool of a stored place.
constexpr std::array<const char16_t*, 20> kToolNames = {
    u"tafsir", u"wordMeanings", u"translation", u"waqafat", u"irab", u"sarf", u"balagha",
    u"qiraat", u"topics", u"mawsuah", u"awqafBooks", u"asbab", u"mutashabihat", u"exam",
    u"roots", u"names", u"nahw", u"qa", u"tafsirLibrary", u"translations",
};

// Folds the code point and the face flag into the nested icon, which keeps each catalogue row
// flat.
StudyTool tool(StudyToolId id, const QString& name, const QString& subtitle, int codePoint, bool regular,
               std::optional<Islamicon> glyph, quint32 color)
{
    return StudyTool{id, name, subtitle, {codePoint, regular}, glyph, color};
}

} // namespace

const QList<StudyToolId>& studyToolIds()
{
    static const QList<StudyToolId> ids = [] {
        QList<StudyToolId> out;
        // The cast relies on the enum counting from 0 without gaps or explicit values.
        for (int i = 0; i < int(kToolNames.size()); ++i)
            out.append(StudyToolId(i));
        return out;
    }();
    return ids;
}

QString studyToolIdName(StudyToolId id)
{
    // There is no range check: the id must be one of the declared values, not a number cast from
    // outside.
    return QString::fromUtf16(kToolNames[size_t(id)]);
}

std::optional<StudyToolId> studyToolIdByName(QStringView name)
{
    // Compares exactly, case included, and turns the index found back into the id.
    for (size_t i = 0; i < kToolNames.size(); ++i)
        if (name == QStringView(kToolNames[i]))
            return StudyToolId(i);
    return std::nullopt;
}

QString encyclopediaToolSubtitle(const QString& publisher)
{
    return u"موسوعة في ١٨ بابًا · "_s + publisher;
}

const QList<StudyTool>& studyToolCatalogue()
{
    using Id = StudyToolId;
    using I = Islamicon;
    // Never index this list by an id: waqafat is third here but fourth in the enum, so lookups go
    // through studyToolById. Three tools, balagha, topics and roots, have no glyph, so a caller
    // must be ready to use the icon. The colours put alpha first: 0xFF8B6BAE is opaque with red
    // 8B, green 6B and blue AE.
    static const QList<StudyTool> tools = {
        tool(Id::tafsir, u"التفسير"_s, u"تصفح تفسير آيات القرآن"_s, 0xF518, false, I::tafsir, 0xFF8B6BAE),
        tool(Id::wordMeanings, u"معاني الكلمات"_s, u"شرح كل كلمة من كتب ألفاظ القرآن"_s, 0xE522, false, I::gharib,
             0xFF5B9BD5),
        tool(Id::waqafat, u"وقفات"_s, u"تأملات وتدبّرات من أهل العلم"_s, 0xF0EB, true, I::ayahMeaning, 0xFFB89A45),
        tool(Id::translation, u"الترجمة"_s, u"ترجمة آيات القرآن الكريم"_s, 0xF57D, false, I::ayahTranslation,
             0xFF4EAEB1),
        // The two grammar tools describe what they show; their sources are the study data's own.
        tool(Id::irab, u"الإعراب"_s, u"إعراب كلمات الآية كلمةً كلمة"_s, 0xF687, false, I::grammar, 0xFF70AD47),
        tool(Id::sarf, u"مشكل الإعراب"_s, u"توجيه ما أشكل من إعراب الآيات"_s, 0xF5FD, false, I::grammarSukun,
             0xFF8B6BAE),
        tool(Id::balagha, u"البلاغة"_s, u"ملاحظات بلاغية على الآيات"_s, 0xF56B, false, std::nullopt, 0xFFD4915E),
        tool(Id::qiraat, u"القراءات"_s, u"اختلافات القراءات العشر"_s, 0xF687, false, I::tajweed, 0xFF6A5ACD),
        tool(Id::topics, u"الموضوعات"_s, u"تصنيف موضوعي للآيات"_s, 0xF02C, false, std::nullopt, 0xFF1E8A7A),
        tool(Id::mawsuah, u"التفسير الموضوعي"_s, encyclopediaToolSubtitle(QString::fromUtf16(kEncyclopediaPublisher)),
             0xF558, false, I::books, 0xFF1E8A7A),
        tool(Id::awqafBooks, u"كتب الأوقاف"_s, u"كتب الأوقاف الليبية في التجويد ورواية قالون والرسم وغريب القرآن"_s,
             0xF687, false, I::islamicLibraryUpright, 0xFF2F7D6B),
        tool(Id::asbab, u"أسباب النزول"_s, u"سياق نزول الآيات"_s, 0xF70E, false, I::asbabAlNuzul, 0xFFD4915E),
        tool(Id::mutashabihat, u"المتشابهات"_s, u"آيات تشتبه على الحفاظ"_s, 0xF363, false, I::ayahRepeat, 0xFFE06B8A),
        tool(Id::exam, u"الاختبار"_s, u"أكمل آيات من حفظك بصوتك ويُصحَّح لك"_s, 0xF46C, false, I::hifz, 0xFFC9A24A),
        tool(Id::roots, u"جذور القرآن"_s, u"كل جذر وما تفرّع عنه، ومواضع وروده"_s, 0xF4D8, false, std::nullopt,
             0xFF3F7FB0),
        tool(Id::names, u"أعلام القرآن"_s, u"الأنبياء والأقوام والأماكن ومواضعها"_s, 0xF507, false, I::biographies,
             0xFF9B6B3F),
        tool(Id::nahw, u"قواعد النحو"_s, u"أبواب النحو بشواهدها من القرآن"_s, 0xF542, false, I::grammar, 0xFF4F8F5F),
        tool(Id::qa, u"القرآن سؤال وجواب"_s, u"أسئلة وأجوبة في علوم القرآن"_s, 0xF059, true, I::fatwa, 0xFF7A5BA6),
        tool(Id::tafsirLibrary, u"مكتبة التفاسير"_s, u"تفاسير أخرى تُنزَّل وتُقرأ دون اتصال"_s, 0xF019, false,
             I::islamicLibrary, 0xFF8B6BAE),
        tool(Id::translations, u"الترجمات"_s, u"ترجمات معاني القرآن بلغات كثيرة"_s, 0xF1AB, false, I::ayahTranslation,
             0xFF4EAEB1),
    };
    return tools;
}

std::optional<StudyTool> studyToolById(StudyToolId id)
{
    // Gives a copy, so a caller can change the record without touching the shared catalogue.
    for (const StudyTool& entry : studyToolCatalogue())
        if (entry.id == id)
            return entry;
    return std::nullopt;
}

std::optional<StudyTool> studyToolOf(QStringView name)
{
    const std::optional<StudyToolId> id = studyToolIdByName(name);
    // None comes from either step: a name not in the table, or an id without a catalogue record.
    return id ? studyToolById(*id) : std::nullopt;
}

QList<StudyTool> StudyToolGroup::tools() const
{
    QList<StudyTool> out;
    for (const StudyToolId id : ids)
        if (std::optional<StudyTool> tool = studyToolById(id))
            out.append(std::move(*tool));
    return out;
}

const QList<StudyToolGroup>& studyToolGroups()
{
    using Id = StudyToolId;
    // The groups hold 6, 6, 3, 3 and 2 ids, the 20 tools once each. Nothing checks this at run
    // time: a tool left out here simply appears in no group, though lookups by name or id still
    // find it.
    static const QList<StudyToolGroup> groups = {
        {u"التفسير والتدبّر"_s, {Id::tafsir, Id::tafsirLibrary, Id::mawsuah, Id::asbab, Id::waqafat, Id::topics}},
        {u"اللغة والإعراب"_s, {Id::wordMeanings, Id::irab, Id::sarf, Id::balagha, Id::roots, Id::nahw}},
        {u"الحفظ والقراءات"_s, {Id::exam, Id::mutashabihat, Id::qiraat}},
        {u"علوم القرآن"_s, {Id::awqafBooks, Id::qa, Id::names}},
        {u"ترجمة المعاني"_s, {Id::translation, Id::translations}},
    };
    return groups;
}

} // namespace sq
