/*
 * Builds the reader menu as data: three sections, of tools, library and app, whose rows carry id,
 * texts, icon glyph and a tint already fitted to the chrome. Two rows, content and about, hold
 * further rows as children. The result is a snapshot that the other functions only read, one
 * flattening it to ids and one turning it into nested maps for QML. Since colours are settled
 * during the build, a change of chrome shows only after building again.
 */
#include "features/quran/menu/reader_menu_table.h"

#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"

#include <QtCore/QVariantMap>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// A literal tint; made readable on the chrome when the table is built.
struct MenuRow
{
    // The id is the key the rest of the menu works with: the dispatch table looks it up, so
    // renaming one here means renaming it there too.
    const char16_t* id;
    const char16_t* title;
    const char16_t* subtitle;
    // A code point in the icon font, drawn in the style the next field picks. Not every glyph
    // exists in both styles, so check the pair when changing either.
    int glyph;
    bool regular;
    quint32 argb; // 0: the chrome's accent
};

ReaderMenuItem menuItemOf(const MenuRow& row, const MushafChrome& chrome)
{
    ReaderMenuItem item;
    item.id = QString::fromUtf16(row.id);
    item.title = QString::fromUtf16(row.title);
    item.subtitle = QString::fromUtf16(row.subtitle);
    item.glyph = row.glyph;
    item.regularGlyph = row.regular;
    // Zero is free to mean "accent" because each literal tint in the table is opaque and so starts
    // with FF. Only literal tints go through chrome.tint; the accent is used as it is.
    item.tint = row.argb == 0 ? chrome.accent().toQColor() : chrome.tint(QColor::fromRgba(row.argb));
    return item;
}

QList<ReaderMenuItem> menuItemsOf(std::initializer_list<MenuRow> rows, const MushafChrome& chrome)
{
    QList<ReaderMenuItem> items;
    items.reserve(qsizetype(rows.size()));
    for (const MenuRow& row : rows)
        items.append(menuItemOf(row, chrome));
    return items;
}

// Calls itself for the children, so a submenu arrives in QML complete. Each key is present on
// every row, with an empty children list on plain ones, so views need not test for missing keys.
QVariantMap menuItemForQml(const ReaderMenuItem& item)
{
    QVariantList children;
    for (const ReaderMenuItem& child : item.children)
        children.append(menuItemForQml(child));
    return {
        {u"id"_s, item.id},
        {u"title"_s, item.title},
        {u"subtitle"_s, item.subtitle},
        {u"glyph"_s, item.glyph},
        {u"regular"_s, item.regularGlyph},
        {u"tint"_s, item.tint},
        {u"submenu"_s, item.isSubmenu()},
        {u"children"_s, children},
    };
}

} // namespace

// The order of the appends is the order on screen. The overview row, when offered, is second,
// right after khatma, which is why the tools are added in three steps and not as one list.
QList<ReaderMenuSection> readerMenuSections(bool overviewAvailable, const MushafChrome& chrome)
{
    ReaderMenuSection tools;
    tools.title = u"أدوات"_s;
    tools.items.append(menuItemOf({u"khatma", u"ختمتي", u"وردك اليوم وختماتك الجارية", 0xF058, true, 0xFF4CAF82}, chrome));
    if (overviewAvailable)
        tools.items.append(menuItemOf({u"overview", u"عرض الصفحات", u"الصفحات متقابلةً كالمصحف المفتوح", 0xF422, false, 0}, chrome));
    tools.items.append(menuItemsOf({
        {u"tafsir_under_ayahs", u"التفسير تحت الآيات", u"كل آية وتحتها تفسيرها", 0xF5DA, false, 0xFF8B6BAE},
        {u"tasmee", u"التسميع", u"من هذه الصفحة، ويتابعك حتى تتوقف", 0xF130, false, 0xFFB0763A},
        {u"vocab", u"غريب القرآن", u"معنى الكلمة في آيتها، من صفحتك أو وِردك", 0xF891, false, 0xFF2E8B7A},
        {u"tasmee_history", u"سجل التسميع", u"المواضع المتكرّرة وما طال العهد به", 0xF1DA, false, 0xFF9A6BA8},
        {u"exam", u"الاختبار", u"أكمل آيات من حفظك ويُصحَّح لك", 0xF46C, false, 0},
        {u"bookmarks", u"المحفوظات", u"الصفحات المحفوظة", 0xF02E, true, 0},
        {u"notes", u"الملاحظات", u"ملاحظاتك على الآيات", 0xF044, true, 0xFFE07B5A},
        {u"stats", u"إحصائيات", u"صفحاتك المقروءة أسبوعيًا", 0xE0E3, false, 0xFF2E8B6E},
        {u"search", u"البحث", u"البحث في القرآن الكريم", 0xF002, false, 0xFF5B9BD5},
    }, chrome));

    ReaderMenuItem content = menuItemOf({u"content", u"محتوى", u"تفسير وإعراب ومعانٍ وغيرها", 0xF518, false, 0xFF8B6BAE}, chrome);
    // The children must be set before content goes into the library list below, because that list
    // takes a copy and later changes to this variable would not reach it.
    content.children = menuItemsOf({
        {u"tafsir", u"التفسير", u"تصفح تفسير آيات القرآن", 0xF518, false, 0xFF8B6BAE},
        {u"translation", u"الترجمة", u"ترجمة آيات القرآن", 0xF57D, false, 0xFF4EAEB1},
        {u"irab", u"الإعراب", u"إعراب الآيات كلمةً كلمة", 0xF687, false, 0xFF70AD47},
        {u"word_meanings", u"معاني الكلمات", u"شرح كل كلمة من كتب ألفاظ القرآن", 0xE522, false, 0xFF5B9BD5},
        {u"sarf", u"مشكل الإعراب", u"مشكل الإعراب من كتب أهل العلم", 0xF5FD, false, 0xFF8B6BAE},
        {u"balagha", u"البلاغة", u"ملاحظات بلاغية على الآيات", 0xF56B, false, 0xFFD4915E},
        {u"topics", u"الموضوعات", u"تصنيف موضوعي للآيات", 0xF02C, false, 0xFF1E8A7A},
        {u"mawsuah", u"التفسير الموضوعي", u"موسوعة في ١٨ بابًا", 0xF558, false, 0xFF7A6BB8},
        {u"asbab", u"أسباب النزول", u"سياق نزول الآيات", 0xF70E, false, 0xFFD4915E},
        {u"mutashabihat", u"المتشابهات", u"آيات تشتبه على الحفاظ", 0xF363, false, 0xFFE06B8A},
        {u"waqafat", u"وقفات", u"تأملات وتدبّرات من أهل العلم", 0xF0EB, true, 0xFFB89A45},
        {u"qiraat", u"القراءات", u"اختلافات القراءات العشر", 0xF687, false, 0xFF6A5ACD},
    }, chrome);
    ReaderMenuSection library;
    // The headphones exist only in the solid style of the packaged icon font (the regular one
    // has no such glyph and drew an empty box).
    library.items = {content, menuItemOf({u"audio", u"الاستماع", u"القراء والتلاوات", 0xF025, false, 0xFF8B6BAE}, chrome)};

    ReaderMenuItem about = menuItemOf({u"about", u"حول التطبيق", u"", 0xF05A, false, 0xFF5B9BD5}, chrome);
    // The submenu's id is "about" and its child's is "about_app". They share a title, so the ids
    // are what keeps the two apart; the child is the one with a command behind it.
    about.children = menuItemsOf({
        {u"help", u"المساعدة", u"دليل استخدام التطبيق", 0xF059, true, 0xFF5B9BD5},
        {u"share", u"شارك التطبيق", u"ادعُ أحبّاءك للاستفادة", 0xF14D, true, 0xFF4CAF82},
        {u"about_app", u"حول التطبيق", u"الإصدار والمصادر", 0xF05A, false, 0xFF5B9BD5},
        {u"support", u"تواصل معنا", u"رسالة أو استفسار", 0xF086, false, 0xFF2E8B6E},
    }, chrome);
    ReaderMenuSection app;
    app.items = {about};

    return {tools, library, app};
}

QList<ReaderMenuSection> readerMenuSections(bool overviewAvailable)
{
    // Reads the chrome at the moment of the call. The overload above takes it as a parameter, so a
    // table can also be built for a given chrome without touching the current one.
    return readerMenuSections(overviewAvailable, AppColors::current());
}

// Lists the ids of the rows that lead somewhere, in menu order. A submenu gives its children's ids
// in place of its own, one level deep, so a submenu nested inside another would be listed by its
// own id. With the overview offered that makes 11 tools, 12 content rows, audio and 4 about rows,
// 28 in all; without it, 27. All but "overview" and "tafsir_under_ayahs" have a dispatch row.
QStringList readerMenuReturnableIds(const QList<ReaderMenuSection>& sections)
{
    QStringList ids;
    for (const ReaderMenuSection& section : sections) {
        for (const ReaderMenuItem& item : section.items) {
            if (!item.isSubmenu()) {
                ids.append(item.id);
                continue;
            }
            for (const ReaderMenuItem& child : item.children)
                ids.append(child.id);
        }
    }
    return ids;
}

QVariantList readerMenuSectionsForQml(const QList<ReaderMenuSection>& sections)
{
    QVariantList list;
    for (const ReaderMenuSection& section : sections) {
        QVariantList items;
        for (const ReaderMenuItem& item : section.items)
            items.append(menuItemForQml(item));
        // Only the tools section is given a title when the table is built, but the key is written
        // for each section, so QML can read it without a check.
        list.append(QVariantMap{{u"title"_s, section.title}, {u"items"_s, items}});
    }
    return list;
}

} // namespace sq
