/*
 * Describes the tray's tools and derives the lists the tray shows from a user's stored
 * preferences. A constant table gives each tool its stored name, texts and glyph, and the
 * tray_tools functions hold the fixed orders and groupings. The functions taking a TrayToolPrefs
 * combine the two: the stored order is first completed to cover all tools, then walked to pick the
 * eight main tools or the four pins, with merged tools replaced by the head of their group.
 * Nothing here reads or writes preferences, so equal input gives equal lists.
 */
#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QStringList>

#include <array>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Plain UTF-16 pointers, so the table can be constexpr; a QString is made only when a text is
// asked for.
struct TrayToolEntry
{
    const char16_t* name;
    const char16_t* label;
    const char16_t* description;
    TrayGlyph glyph;
};

using G = TrayGlyph;

// Row order must match the TrayTool enumerators, because lookup goes by index. A row too few would
// still compile and leave null pointers at the end. The first column is what preferences store, so
// changing a name makes values saved under the old one unknown.
constexpr std::array<TrayToolEntry, kTrayToolCount> kTrayToolEntries = {{
    {u"tafsir", u"تفسير الآية", u"من كتب التفسير", G::BookOpen},
    {u"audio", u"الاستماع", u"الاستماع بصوت القارئ", G::Headphones},
    {u"translation", u"الترجمة", u"ترجمة معاني الآية", G::Languages},
    {u"asbab", u"أسباب النزول", u"سياق نزول الآية", G::Scroll},
    {u"irab", u"إعراب", u"إعراب كلمات الآية", G::ListTree},
    {u"mutashabihat", u"المتشابهات", u"الآيات المتشابهة لفظًا", G::Repeat},
    {u"wordMeanings", u"معاني الكلمات", u"غريب الكلمات ومعانيها", G::TextSearch},
    {u"sarf", u"مشكل الإعراب", u"ما أشكل من إعراب الآية", G::Layers},
    {u"balagha", u"البلاغة", u"الأساليب البلاغية في الآية", G::Feather},
    {u"topics", u"موضوع الآية", u"الموضوعات التي تتناولها الآية", G::Tag},
    {u"mawsuah", u"التفسير الموضوعي", u"موضوعات الموسوعة التي تذكر الآية", G::Library},
    {u"waqafat", u"وقفات", u"تأملات وتدبّرات من أهل العلم", G::Lightbulb},
    {u"qiraat", u"القراءات", u"اختلافات القراءات العشر", G::BookText},
    {u"surahInfo", u"عن السورة", u"معلومات السورة وفضائلها", G::Info},
    {u"nasekh", u"الناسخ والمنسوخ", u"ما قيل في نسخ الآية", G::ArrowRightLeft},
    {u"ahkam", u"أحكام القرآن", u"ما يُستنبط من الآية من أحكام", G::Scale},
    {u"fatwas", u"الفتاوى", u"فتاوى أهل العلم المتصلة بالآية", G::Landmark},
    {u"corpus", u"تحليل الكلمات", u"جذر كل كلمة وصرفها وإعرابها", G::Sprout},
    {u"qa", u"سؤال وجواب", u"أسئلة وأجوبة على الآية", G::MessageQuestion},
    {u"sayings", u"التفسير بالمأثور", u"ما رُوي عن السلف في الآية", G::Quote},
    {u"nuzha", u"نزهة الغلمان", u"غريب القرآن من مقرر الأوقاف للكتاتيب", G::GraduationCap},
    {u"rasm", u"الرسم", u"رسم كلمات الآية من «إنباء الغمر»", G::PenTool},
    {u"wordStudy", u"دراسة الكلمة", u"الجذر والصيغة والغريب والتلقين", G::Type},
}};

const TrayToolEntry& trayToolEntry(TrayTool tool)
{
    // No range check: the tool must lie between 0 and kTrayToolCount - 1.
    return kTrayToolEntries[size_t(tool)];
}

using T = TrayTool;

} // namespace

QString trayToolName(TrayTool tool)
{
    return QString::fromUtf16(trayToolEntry(tool).name);
}

// Compares exactly, including case: "wordStudy" is found, "WordStudy" gives nullopt.
std::optional<TrayTool> trayToolNamed(const QString& name)
{
    for (int i = 0; i < kTrayToolCount; ++i) {
        if (name == QStringView(kTrayToolEntries[size_t(i)].name))
            return TrayTool(i);
    }
    return std::nullopt;
}

QString trayToolLabel(TrayTool tool)
{
    return QString::fromUtf16(trayToolEntry(tool).label);
}

QString trayToolDescription(TrayTool tool)
{
    return QString::fromUtf16(trayToolEntry(tool).description);
}

TrayGlyph trayToolGlyph(TrayTool tool)
{
    return trayToolEntry(tool).glyph;
}

// Three group heads get a wording that covers the tools merged into them; the others, WordMeanings
// included, keep their label.
QString trayToolDisplayName(TrayTool tool)
{
    switch (tool) {
    case T::Irab:
        return u"الإعراب"_s;
    case T::Topics:
        return u"الموضوعات"_s;
    case T::Ahkam:
        return u"الأحكام"_s;
    default:
        return trayToolLabel(tool);
    }
}

// Falls back to the plain label and not to the display name, so Irab and Ahkam differ between the
// two.
QString trayToolShortName(TrayTool tool)
{
    switch (tool) {
    case T::WordMeanings:
        return u"الغريب"_s;
    case T::Topics:
        return u"موضوع الآية"_s;
    default:
        return trayToolLabel(tool);
    }
}

// Relies on the enumerators running from 0 without gaps.
QList<TrayTool> allTrayTools()
{
    QList<TrayTool> tools;
    tools.reserve(kTrayToolCount);
    for (int i = 0; i < kTrayToolCount; ++i)
        tools << TrayTool(i);
    return tools;
}

QStringList trayToolNames(const QList<TrayTool>& tools)
{
    QStringList names;
    names.reserve(tools.size());
    for (TrayTool tool : tools)
        names << trayToolName(tool);
    return names;
}

// Skips unknown names and keeps order and duplicates, so the result can be shorter than the input.
QList<TrayTool> trayToolsNamed(const QStringList& names)
{
    QList<TrayTool> tools;
    for (const QString& name : names) {
        if (const auto tool = trayToolNamed(name))
            tools << *tool;
    }
    return tools;
}

namespace tray_tools {

// Must name each tool once. trayToolsOrdered() drops a stored tool that is not listed here, and
// places a missing one after its neighbour in this list.
const QList<TrayTool>& defaultOrder()
{
    static const QList<TrayTool> order = {
        T::WordStudy, T::Tafsir, T::WordMeanings, T::Audio,  T::Asbab,   T::Mutashabihat, T::SurahInfo, T::Topics,
        T::Irab,      T::Balagha, T::Translation, T::Sarf,   T::Nasekh,  T::Mawsuah,      T::Waqafat,   T::Qiraat,
        T::Ahkam,     T::Fatwas,  T::Corpus,      T::Qa,     T::Sayings, T::Nuzha,        T::Rasm,
    };
    return order;
}

// Each of these also has to be in compactTools(), or trayEightTools() would never accept it.
const QList<TrayTool>& defaultEight()
{
    static const QList<TrayTool> eight = {T::Tafsir,    T::WordMeanings, T::Asbab, T::Mutashabihat,
                                          T::SurahInfo, T::Topics,       T::Irab,  T::Qiraat};
    return eight;
}

// The first tool of a group is its head and stands for the others. A tool may be in one group
// only, since compactOf() returns the first match.
const QList<QList<TrayTool>>& mergedTools()
{
    static const QList<QList<TrayTool>> groups = {
        {T::Irab, T::Sarf},
        {T::Topics, T::Mawsuah},
        {T::Ahkam, T::Fatwas, T::Nasekh},
        {T::WordMeanings, T::Nuzha},
    };
    return groups;
}

// Answers for heads only: Irab gives {Irab, Sarf}, while Sarf gives an empty list.
QList<TrayTool> mergeGroupOf(TrayTool head)
{
    for (const QList<TrayTool>& group : mergedTools()) {
        if (group.first() == head)
            return group;
    }
    return {};
}

bool isMergeHead(TrayTool tool)
{
    return !mergeGroupOf(tool).isEmpty();
}

// Merged members other than the heads are absent, and so is Audio. WordStudy is listed only for
// trayRestOfEight(); compactTools() takes it out again.
const QList<TrayToolGroup>& compactGroups()
{
    static const QList<TrayToolGroup> groups = {
        {u"المعنى والتفسير"_s, {T::Tafsir, T::Translation, T::Asbab, T::Sayings, T::Waqafat}},
        {u"الكلمات"_s, {T::WordMeanings, T::Irab, T::Corpus, T::Qiraat, T::Rasm, T::WordStudy}},
        {u"الأحكام والفوائد"_s, {T::Ahkam, T::Balagha, T::Qa}},
        {u"الموضوع والسورة"_s, {T::Topics, T::Mutashabihat, T::SurahInfo}},
    };
    return groups;
}

const QList<TrayTool>& unpinnable()
{
    static const QList<TrayTool> tools = {T::Tafsir, T::Audio, T::WordStudy};
    return tools;
}

const QList<TrayTool>& compactTools()
{
    // Built once on first use, in group order. Without WordStudy here, it can never take one of
    // the eight places.
    static const QList<TrayTool> tools = [] {
        QList<TrayTool> out;
        for (const TrayToolGroup& group : compactGroups()) {
            for (TrayTool tool : group.tools) {
                if (tool != T::WordStudy)
                    out << tool;
            }
        }
        return out;
    }();
    return tools;
}

const QList<TrayTool>& pinnable()
{
    static const QList<TrayTool> tools = [] {
        QList<TrayTool> out;
        for (TrayTool tool : compactTools()) {
            if (!unpinnable().contains(tool))
                out << tool;
        }
        return out;
    }();
    return tools;
}

// Sarf and Irab both give Irab; a tool outside the groups, such as Qa, gives itself.
TrayTool compactOf(TrayTool tool)
{
    for (const QList<TrayTool>& group : mergedTools()) {
        if (group.contains(tool))
            return group.first();
    }
    return tool;
}

} // namespace tray_tools

// A head counts as shown while any tool of its group is: with only Irab hidden, Sarf keeps it. For
// other tools, members such as Sarf included, their own hidden state decides.
bool trayToolCountsAsShown(const TrayToolPrefs& prefs, TrayTool tool)
{
    const QList<TrayTool> group = tray_tools::mergeGroupOf(tool);
    if (group.isEmpty())
        return !prefs.hidden.contains(tool);
    for (TrayTool member : group) {
        if (!prefs.hidden.contains(member))
            return true;
    }
    return false;
}

// Completes the stored order with the tools it lacks, so that a tool the saved order does not know
// still gets a sensible place. With {Rasm, Tafsir} stored, WordStudy goes first and WordMeanings
// right after Tafsir.
QList<TrayTool> trayToolsOrdered(const TrayToolPrefs& prefs)
{
    const QList<TrayTool>& defaults = tray_tools::defaultOrder();
    QList<TrayTool> result;
    for (TrayTool tool : prefs.order) {
        if (defaults.contains(tool))
            result << tool;
    }
    // Covers both no stored order and one without a known tool.
    if (result.isEmpty())
        return defaults;
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        const TrayTool tool = defaults[i];
        if (result.contains(tool))
            continue;
        // The first default has no predecessor to follow. Handling it here also keeps defaults[i -
        // 1] in range below.
        if (i == 0) {
            result.prepend(tool);
            continue;
        }
        // The walk runs in default order, so the predecessor is already in the list.
        const qsizetype at = result.indexOf(defaults[i - 1]);
        result.insert(at + 1, tool);
    }
    return result;
}

QList<TrayTool> trayEightTools(const TrayToolPrefs& prefs)
{
    QList<TrayTool> candidates;
    // Candidates are the heads and single tools that count as shown; nothing else may enter the
    // result.
    for (TrayTool tool : tray_tools::compactTools()) {
        if (trayToolCountsAsShown(prefs, tool))
            candidates << tool;
    }
    QList<TrayTool> result;
    // Without a stored order the default eight come first, in their own order, and the walk below
    // only fills places left by hidden tools. With a stored order the walk decides everything.
    if (prefs.order.isEmpty()) {
        for (TrayTool tool : tray_tools::defaultEight()) {
            if (candidates.contains(tool))
                result << tool;
        }
    }
    for (TrayTool tool : trayToolsOrdered(prefs)) {
        if (result.size() >= 8)
            break;
        // A hidden tool does not bring in its head, but a shown member does. With Irab hidden and
        // an order stored, Irab appears at the position of Sarf.
        if (prefs.hidden.contains(tool))
            continue;
        const TrayTool head = tray_tools::compactOf(tool);
        if (candidates.contains(head) && !result.contains(head))
            result << head;
    }
    return result.mid(0, 8);
}

QList<TrayToolGroup> trayRestOfEight(const TrayToolPrefs& prefs)
{
    const QList<TrayTool> eight = trayEightTools(prefs);
    QList<TrayToolGroup> out;
    for (const TrayToolGroup& group : tray_tools::compactGroups()) {
        TrayToolGroup rest{group.title, {}};
        for (TrayTool tool : group.tools) {
            if (eight.contains(tool))
                continue;
            // WordStudy is offered even when hidden; the others must count as shown.
            if (tool == T::WordStudy || trayToolCountsAsShown(prefs, tool))
                rest.tools << tool;
        }
        // Added even when empty, so callers always get all the groups at the same index.
        out << rest;
    }
    return out;
}

QList<TrayTool> trayPinnedTools(const TrayToolPrefs& prefs)
{
    QList<TrayTool> stored;
    for (TrayTool tool : prefs.pinned) {
        if (tray_tools::pinnable().contains(tool))
            stored << tool;
    }
    // Valid stored pins win outright: they are neither filled up to four nor checked against the
    // hidden tools.
    if (!stored.isEmpty())
        return stored.mid(0, 4);
    QList<TrayTool> result;
    for (TrayTool tool : trayToolsOrdered(prefs)) {
        if (prefs.hidden.contains(tool))
            continue;
        // A member pins its head, so Nuzha early in the order gives WordMeanings; the head is then
        // skipped when its own turn comes.
        const TrayTool head = tray_tools::compactOf(tool);
        if (!tray_tools::pinnable().contains(head) || result.contains(head))
            continue;
        result << head;
        if (result.size() == 4)
            break;
    }
    return result;
}

TrayPinSheet trayPinSheet(const TrayToolPrefs& prefs)
{
    TrayPinSheet sheet;
    sheet.shown = trayPinnedTools(prefs);
    for (TrayTool tool : tray_tools::pinnable()) {
        if (!sheet.shown.contains(tool))
            sheet.others << tool;
    }
    // Counts the pins shown, so four derived pins are full as well, whereas custom depends on the
    // stored list.
    sheet.full = sheet.shown.size() >= 4;
    sheet.custom = !prefs.pinned.isEmpty();
    return sheet;
}

// Works on its own copy. An index out of range returns the list unchanged; moving to the same
// index does too.
QList<TrayTool> trayToolsMoved(QList<TrayTool> tools, int from, int to)
{
    if (from < 0 || from >= tools.size() || to < 0 || to >= tools.size())
        return tools;
    tools.move(from, to);
    return tools;
}

double trayDragEdgeVelocity(double rowTop, double rowBottom, double viewTop, double viewBottom)
{
    // Without this an infinite edge would give an infinite speed.
    if (!std::isfinite(rowTop) || !std::isfinite(rowBottom) || !std::isfinite(viewTop) || !std::isfinite(viewBottom))
        return 0;
    // Tested first, so a row reaching past both edges scrolls down. With a view of 0 to 500 and a
    // factor of 50, a bottom at 504 gives 200.
    if (rowBottom > viewBottom)
        return (rowBottom - viewBottom) * kTrayDragScrollFactor;
    if (rowTop < viewTop)
        return -(viewTop - rowTop) * kTrayDragScrollFactor;
    return 0;
}

} // namespace sq
