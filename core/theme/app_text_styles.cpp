/*
 * Loads font files into Qt's font database and builds the fonts and text styles that screens draw
 * with. installBundled fills a table keyed by bare file name, which installedFamilies reads later,
 * so a lookup made before the install finds nothing. The style builders go through makeFont, which
 * turns a family list, size and weight into a QFont.
 */
#include "core/theme/app_text_styles.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtGui/QFontDatabase>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>

namespace sq {

namespace {

QHash<QString, QStringList>& installedByFile()
{
    // Built on the first call, whichever function makes it. The table has no lock, so an install
    // must not overlap a lookup on another thread.
    static QHash<QString, QStringList> families;
    return families;
}

} // namespace

int AppFonts::installBundled(const QString& fontsFolder)
{
    const QDir dir(fontsFolder);
    int loaded = 0;
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Qt returns -1 for a file it cannot load; that file is logged and skipped, and the rest
        // still load.
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id >= 0) {
            ++loaded;
            installedByFile().insert(file, QFontDatabase::applicationFontFamilies(id));
        } else {
            qWarning().noquote() << "fonts: cannot load" << dir.filePath(file);
        }
    }
    return loaded;
}

QStringList AppFonts::installedFamilies(const QString& fileName)
{
    return installedByFile().value(fileName);
}

double rightToLeftLineWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        // The line only has to be wider than the text, since naturalTextWidth measures the part
        // the text takes up.
        line.setLineWidth(1e6);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

QFont makeFont(const QStringList& families, double pixelSize, int weight, double letterSpacing)
{
    QFont font;
    font.setFamilies(families);
    // QFont needs a pixel size above zero: 17.5 becomes 18, and 0.3 rounds to 0 and is raised to
    // 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

AppTextStyle AppTextStyles::bookText(double fontSize, double height)
{
    return {makeFont({AppFonts::kBook, AppFonts::kBookMarks}, fontSize, 400), height};
}

AppTextStyle AppTextStyles::quranText(double fontSize, int fontWeight, double height)
{
    return {makeFont({AppFonts::kQuran}, fontSize, fontWeight), height};
}

AppTextStyle AppTextStyles::hafsText(double fontSize, int fontWeight, double height)
{
    return {makeFont({AppFonts::kHafs, AppFonts::kQuran}, fontSize, fontWeight), height};
}

AppTextStyle AppTextStyles::fahrasTabLabel(const QColor& color, int weight, double size)
{
    return {makeFont({AppFonts::kInterface, AppFonts::kInterfaceLatin}, size, weight), 1.2, color};
}

} // namespace sq
