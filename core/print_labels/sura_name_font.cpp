/*
 * Maps surah names to numbers and back, and supplies the juz glyphs, fonts and text sizes of the
 * name views. A written name is folded to a bare spelling and looked up in a table whose keys went
 * through the same fold, so both sides must keep sharing it. The name list, the lookup table and
 * the answer about the juz font are built on first use and shared by all callers. The NameGlyphs
 * methods at the end hand these helpers and the names line functions to QML, replacing optional
 * results with plain values.
 */
#include "core/print_labels/sura_name_font.h"

#include "core/layout/layout_utils.h"
#include "core/numerals/numerals.h"
#include "core/print_labels/printed_names_line.h"

#include <QtCore/QHash>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace sq {

using namespace Qt::Literals::StringLiterals;

// A name's place in the list is its surah number, so inserting or moving an entry renumbers what
// follows. The list must also keep its 114 entries, because nameText checks against that number
// and not against the list's size. It is built once and returned by reference, valid for the rest
// of the program.
const QStringList& surahNamesVocalized()
{
    static const QStringList names{
        u"الفَاتِحة"_s,
        u"البَقَرَة"_s,
        u"آل عِمران"_s,
        u"النِّسَاء"_s,
        u"المَائدة"_s,
        u"الأنعَام"_s,
        u"الأعرَاف"_s,
        u"الأنفَال"_s,
        u"التوبَة"_s,
        u"يُونس"_s,
        u"هُود"_s,
        u"يُوسُف"_s,
        u"الرَّعد"_s,
        u"إبراهِيم"_s,
        u"الحِجر"_s,
        u"النَّحل"_s,
        u"الإسرَاء"_s,
        u"الكَهف"_s,
        u"مَريَم"_s,
        u"طه"_s,
        u"الأنبيَاء"_s,
        u"الحج"_s,
        u"المؤمنُون"_s,
        u"النور"_s,
        u"الفُرقَان"_s,
        u"الشعراء"_s,
        u"النَّمل"_s,
        u"القَصَص"_s,
        u"العَنكبُوت"_s,
        u"الرُّوم"_s,
        u"لُقمَان"_s,
        u"السَّجدة"_s,
        u"الأحزَاب"_s,
        u"سَبإ"_s,
        u"فَاطِر"_s,
        u"يسٓ"_s,
        u"الصَّافَات"_s,
        u"صٓ"_s,
        u"الزُّمَر"_s,
        u"غَافِر"_s,
        u"فُصِّلَت"_s,
        u"الشُّورى"_s,
        u"الزُّخرُف"_s,
        u"الدُّخان"_s,
        u"الجاثِية"_s,
        u"الأحقَاف"_s,
        u"مُحمد"_s,
        u"الفَتح"_s,
        u"الحُجُرَات"_s,
        u"قٓ"_s,
        u"الذَّاريَات"_s,
        u"الطُّور"_s,
        u"النَّجم"_s,
        u"القَمَر"_s,
        u"الرَّحمٰن"_s,
        u"الوَاقِعة"_s,
        u"الحدِيد"_s,
        u"المُجَادلة"_s,
        u"الحَشر"_s,
        u"المُمتَحنَة"_s,
        u"الصَّف"_s,
        u"الجُمعَة"_s,
        u"المُنَافِقُونَ"_s,
        u"التغَابُن"_s,
        u"الطَّلَاق"_s,
        u"التَّحرِيم"_s,
        u"المُلك"_s,
        u"القَلَم"_s,
        u"الحَاقة"_s,
        u"المَعَارج"_s,
        u"نُوح"_s,
        u"الجِن"_s,
        u"المُزمل"_s,
        u"المُدثر"_s,
        u"القِيَامة"_s,
        u"الإنسَان"_s,
        u"المُرسَلات"_s,
        u"النَّبَإ"_s,
        u"النَّازعَات"_s,
        u"عَبَسَ"_s,
        u"التَّكوير"_s,
        u"الانفِطَار"_s,
        u"المُطَففين"_s,
        u"الانشِقَاق"_s,
        u"البُرُوج"_s,
        u"الطَّارق"_s,
        u"الأعلى"_s,
        u"الغَاشِية"_s,
        u"الفَجر"_s,
        u"البَلَد"_s,
        u"الشَّمس"_s,
        u"اللَّيل"_s,
        u"الضُّحى"_s,
        u"الشَّرح"_s,
        u"التِّين"_s,
        u"العَلَق"_s,
        u"القَدر"_s,
        u"البَينَة"_s,
        u"الزَّلزَلة"_s,
        u"العَاديَات"_s,
        u"القَارعَة"_s,
        u"التَّكاثُر"_s,
        u"العَصر"_s,
        u"الهُمَزة"_s,
        u"الفِيل"_s,
        u"قُرَيش"_s,
        u"المَاعُون"_s,
        u"الكَوثر"_s,
        u"الكافِرون"_s,
        u"النَّصر"_s,
        u"المَسَد"_s,
        u"الإخلَاص"_s,
        u"الفَلَق"_s,
        u"النَّاس"_s,
    };
    return names;
}

namespace {

// Built on the first lookup from the vocalised names. Two names that folded to the same text would
// overwrite each other, so a change to fold or to the list has to keep the folded names distinct.
const QHash<QString, int>& numberByFoldedName()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        const QStringList& names = surahNamesVocalized();
        for (int n = 1; n <= names.size(); ++n)
            t.insert(SuraNameFont::fold(names[n - 1]), n);
        return t;
    }();
    return table;
}

// The first range also covers the maddah sign 0x0653, which is why "يسٓ" is found when written
// "يس". Dropping 0x0670 does the same for "الرَّحمٰن" and "الرحمن".
bool dropped(char32_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640 || (c >= 0x06D6 && c <= 0x06ED);
}

// Brings spellings that differ in their hamza carrier together: "سَبإ" and "سبأ" both end up as
// "سبا". Alef with madda falls to the default and stays itself, so "ال عمران" does not match "آل
// عمران".
char32_t folded(char32_t c)
{
    switch (c) {
    case 0x0623:
    case 0x0625:
    case 0x0671:
        return 0x0627;
    case 0x0624:
        return 0x0648;
    case 0x0626:
    case 0x0649:
        return 0x064A;
    default:
        return c;
    }
}

} // namespace

// Works on whole code points, so a character outside the basic plane is not split into surrogates.
QString SuraNameFont::fold(const QString& text)
{
    const QString trimmed = text.trimmed();
    QString out;
    out.reserve(trimmed.size());
    bool inSpace = false;
    for (char32_t c : trimmed.toUcs4()) {
        // A dropped mark leaves inSpace as it was, so a mark between two spaces does not turn them
        // into two separate runs.
        if (dropped(c))
            continue;
        if (QChar::isSpace(c)) {
            if (!inSpace)
                out += u' ';
            inSpace = true;
            continue;
        }
        inSpace = false;
        const char32_t f = folded(c);
        out += QString::fromUcs4(&f, 1);
    }
    return out;
}

// The whole name is tried before the prefix is taken off. "سُورَةُ البَقَرَةِ" folds to "سورة
// البقرة", which is not in the table; without the prefix "البقرة" is, and gives 2.
std::optional<int> SuraNameFont::surahNumberOf(const QString& name)
{
    const QString f = fold(name);
    // Folding can empty a name that was not empty, such as one of spaces or marks alone.
    if (f.isEmpty())
        return std::nullopt;
    const QHash<QString, int>& table = numberByFoldedName();
    if (const auto it = table.constFind(f); it != table.constEnd())
        return *it;
    // Compared with folded text, so the prefix has to be written in its folded form, without marks
    // and with one space.
    static const QString prefix = u"سورة "_s;
    if (f.startsWith(prefix)) {
        if (const auto it = table.constFind(f.mid(prefix.size())); it != table.constEnd())
            return *it;
    }
    return std::nullopt;
}

QString SuraNameFont::digits(int n)
{
    return formatNumerals(QString::number(n));
}

QString SuraNameFont::juzLabel(int juz)
{
    return u"الجزء "_s + digits(juz);
}

// Juz 1 is U+FC39 and juz 30 is U+FC56. The number is used as given, without a range check.
QString SuraNameFont::juzGlyph(int juz)
{
    return QString(QChar(char16_t(0xFC38 + juz)));
}

// QFont takes whole pixel sizes above zero, hence the rounding and the floor of 1: 20.8 becomes
// 21, and 0.3 becomes 1 instead of 0.
QFont SuraNameFont::juzFont(double size)
{
    QFont font(QString::fromLatin1(kJuzFamily));
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(QFont::Normal);
    return font;
}

bool SuraNameFont::juzFontAvailable()
{
    // Every juz label asks as it lays out, and the font database answers through fontconfig's
    // alias resolution each time (slowest when the family is missing): the answer is kept until
    // the application's fonts change. Painted labels may ask from the render thread.
    static std::atomic<int> known{-1};
    // The font watch is connected a single time, on the first call, so the application object must
    // exist by then for later font changes to be noticed.
    static std::once_flag watch;
    std::call_once(watch, [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { known.store(-1); });
    });
    // -1 means not asked yet, 0 missing, 1 installed. Two threads may both find -1 and both ask
    // the database, which costs a second query but no lock.
    int answer = known.load();
    if (answer < 0) {
        answer = QFontDatabase::hasFamily(QString::fromLatin1(kJuzFamily)) ? 1 : 0;
        known.store(answer);
    }
    return answer == 1;
}

// The cap is relative to the size asked for: a size of 16 grows to at most 20.8, however large the
// user's text setting is.
double SuraNameFont::scaledSize(double size)
{
    return std::min(TextScaler::current().scale(size), size * kMaxTextScale);
}

// For a size of 14 that the scaler leaves alone the scale is 14 / 188, about 0.074, so 188 label
// units take up 14 layout units.
double SuraNameFont::scaleFor(double size)
{
    return scaledSize(size) / kLabelUnitsPerSize;
}

// The constructor is private, so the QML engine makes the singleton through this factory; it then
// owns the object and deletes it.
NameGlyphs* NameGlyphs::create(QQmlEngine*, QJSEngine*)
{
    return new NameGlyphs;
}

QVariantMap NameGlyphs::planNamesLine(const QVariantList& spans) const
{
    return planPrintedNamesLine(spans);
}

bool NameGlyphs::namesLineIsPlain(const QVariantList& flatSpans) const
{
    // The sq:: is needed: inside the class the bare name means this method, which would call
    // itself.
    return sq::namesLineIsPlain(flatSpans);
}

QString NameGlyphs::namesLinePlainText(const QVariantList& flatSpans) const
{
    return sq::namesLinePlainText(flatSpans);
}

QString NameGlyphs::namesLineRichText(const QVariantList& flatSpans, const QColor& color) const
{
    return sq::namesLineRichText(flatSpans, color);
}

QString NameGlyphs::namesLineElidedRichText(const QVariantList& flatSpans, const QColor& color, const QFont& font,
                                            double width, int maxLines) const
{
    return sq::namesLineElidedRichText(flatSpans, color, font, width, maxLines);
}

// The colour is stored just when it is valid. Without the key the span takes the line's own colour
// when it is rendered.
QVariantMap NameGlyphs::surahNameSpanByName(const QString& name, const QColor& color) const
{
    if (const std::optional<int> number = SuraNameFont::surahNumberOf(name)) {
        QVariantMap span{{u"surah"_s, *number}, {u"size"_s, 14.0}};
        if (color.isValid())
            span.insert(u"color"_s, color);
        return span;
    }
    QVariantMap span{{u"text"_s, u"سورة "_s + name}};
    if (color.isValid())
        span.insert(u"color"_s, color);
    return span;
}

// Surahs count from 1, so 0 can stand for an unknown name in QML, which has no optional.
int NameGlyphs::surahNumberOf(const QString& name) const
{
    return SuraNameFont::surahNumberOf(name).value_or(0);
}

QString NameGlyphs::surahName(int number) const
{
    const QStringList& names = surahNamesVocalized();
    return number >= 1 && number <= names.size() ? names[number - 1] : QString();
}

// The given name wins over the number. An empty name with a number outside 1..114 leaves the word
// "سورة " alone.
QString NameGlyphs::surahFallback(int number, const QString& name) const
{
    return u"سورة "_s + (name.isEmpty() ? surahName(number) : name);
}

QString NameGlyphs::hizbText(int hizb) const
{
    return u"الحزب "_s + SuraNameFont::digits(hizb);
}

} // namespace sq
