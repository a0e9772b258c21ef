#pragma once

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The font families of the program, by role. The Quran text uses Amiri Quran, book text Noto
// Naskh Arabic and the interface Noto Sans Arabic; the font files ship in assets/fonts and the
// system's installed copies serve until they are there.
namespace AppFonts {
inline constexpr auto kQuran = "Amiri Quran";
inline constexpr auto kHafs = "Amiri Quran";
inline constexpr auto kBook = "Noto Naskh Arabic";
// Fills in the diacritics of book text where the book font lacks a mark.
inline constexpr auto kBookMarks = "Amiri";
inline constexpr auto kInterface = "Noto Sans Arabic";
inline constexpr auto kInterfaceLatin = "Noto Sans";

// Registers every .ttf and .otf file of the folder with the font database; returns how many
// loaded. A missing folder loads none, and the installed families are used. Run it before the
// first window: a font registered while windows render makes Qt lay text out again from the
// render thread, which races the UI thread's own layout.
int installBundled(const QString& fontsFolder);
// The families a file of that name ("fa-solid-900.ttf") brought in through installBundled;
// empty when no such file was installed.
QStringList installedFamilies(const QString& fileName);
} // namespace AppFonts

// A text style: a font (families with fallbacks, pixel size, weight, letter spacing), a line
// height as a multiple of the font size, and a colour (invalid: the text's own).
class AppTextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(appTextStyle)
    Q_PROPERTY(QFont font READ font CONSTANT)
    Q_PROPERTY(double lineHeight READ lineHeight CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(double pixelSize READ pixelSize CONSTANT)

public:
    AppTextStyle() = default;
    AppTextStyle(QFont font, double lineHeight, QColor color = {})
        : m_font(std::move(font)), m_lineHeight(lineHeight), m_color(color)
    {
    }

    const QFont& font() const { return m_font; }
    double lineHeight() const { return m_lineHeight; }
    QColor color() const { return m_color; }
    double pixelSize() const { return m_font.pixelSize(); }

    AppTextStyle withColor(QColor color) const { return {m_font, m_lineHeight, color}; }

    friend bool operator==(const AppTextStyle& a, const AppTextStyle& b)
    {
        return a.m_font == b.m_font && a.m_lineHeight == b.m_lineHeight && a.m_color == b.m_color;
    }

private:
    QFont m_font;
    double m_lineHeight = 1.0;
    QColor m_color;
};

// The natural width of a text laid out alone on one line, right to left, in the font.
double rightToLeftLineWidth(const QString& text, const QFont& font);

// A font of the given families (the first is the family, the rest its fallbacks).
QFont makeFont(const QStringList& families, double pixelSize, int weight,
               double letterSpacing = 0.0);

// The shared text styles. In QML: AppTextStyles.bookText(18).font and .lineHeight.
class AppTextStyles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Book text in the book font, weight 400, with the mark font as fallback.
    Q_INVOKABLE static sq::AppTextStyle bookText(double fontSize, double height = 2.0);
    Q_INVOKABLE static sq::AppTextStyle quranText(double fontSize = 24, int fontWeight = 400,
                                                  double height = 2.0);
    // Hafs text, with the Quran text font as fallback.
    Q_INVOKABLE static sq::AppTextStyle hafsText(double fontSize = 24, int fontWeight = 400,
                                                 double height = 2.0);
    // The index tab label: the interface font at the given colour, weight and size, line
    // height 1.2.
    Q_INVOKABLE static sq::AppTextStyle fahrasTabLabel(const QColor& color, int weight,
                                                       double size);
};

} // namespace sq

Q_DECLARE_METATYPE(sq::AppTextStyle)
