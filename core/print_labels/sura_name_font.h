#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The 114 surah names as the print vocalises them; element n - 1 names surah n. They give
// the text fallbacks and accessibility labels of the name views.
const QStringList& surahNamesVocalized();

// The helpers of the printed name views: folding a written surah name to its number, the
// juz glyphs of the "DudazUrodAdozi" font and the scale of labels drawn as glyphs.
class SuraNameFont
{
public:
    static constexpr auto kJuzFamily = "DudazUrodAdozi";
    // Label units per unit of glyph size.
    static constexpr double kLabelUnitsPerSize = 188.0;
    static constexpr double kHizbScale = 1.25;
    static constexpr double kMaxTextScale = 1.3;

    SuraNameFont() = delete;

    // The surah whose vocalised name folds to the same text, also after a leading "سورة ";
    // none for an empty or unknown name.
    static std::optional<int> surahNumberOf(const QString& name);
    // Trimmed, without harakat, tatweel and Quranic annotation signs, hamza-carrying alefs
    // and alef wasla as alef, waw with hamza as waw, yeh with hamza and alef maksura as yeh,
    // white space runs as one space. Alef with madda and teh marbuta stay.
    static QString fold(const QString& text);

    // "الجزء " and the number in the user's numerals.
    static QString juzLabel(int juz);
    static QString digits(int n);
    // The one character U+FC38 + juz.
    static QString juzGlyph(int juz);
    // The juz glyph font of a size: the family, normal weight.
    static QFont juzFont(double size);
    // Whether the juz glyph font is installed; without it the juz views show juzLabel.
    static bool juzFontAvailable();

    // A size through the application's text scaler, limited to 1.3 times the size.
    static double scaledSize(double size);
    // The label scale of a glyph size: scaledSize / 188.
    static double scaleFor(double size);
};

// The views' face of SuraNameFont and of the fallback texts. In QML: the singleton NameGlyphs.
class NameGlyphs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool juzFontAvailable READ juzFontAvailable CONSTANT)
    Q_PROPERTY(QString juzFamily READ juzFamily CONSTANT)

public:
    static NameGlyphs* create(QQmlEngine*, QJSEngine*);

    bool juzFontAvailable() const { return SuraNameFont::juzFontAvailable(); }
    QString juzFamily() const { return QString::fromLatin1(SuraNameFont::kJuzFamily); }

    // 0 when the name is unknown.
    Q_INVOKABLE int surahNumberOf(const QString& name) const;
    // The vocalised name of surah 1..114, else empty.
    Q_INVOKABLE QString surahName(int number) const;
    // "سورة " and the given name, or the vocalised name of the number.
    Q_INVOKABLE QString surahFallback(int number, const QString& name) const;
    // "الحزب " and the number in the user's numerals.
    Q_INVOKABLE QString hizbText(int hizb) const;
    Q_INVOKABLE QString juzLabel(int juz) const { return SuraNameFont::juzLabel(juz); }
    Q_INVOKABLE QString juzGlyph(int juz) const { return SuraNameFont::juzGlyph(juz); }
    Q_INVOKABLE double scaledSize(double size) const { return SuraNameFont::scaledSize(size); }

    // The spans of printedNamesLine (see printed_names_line.h).
    Q_INVOKABLE QVariantMap planNamesLine(const QVariantList& spans) const;
    Q_INVOKABLE bool namesLineIsPlain(const QVariantList& flatSpans) const;
    Q_INVOKABLE QString namesLinePlainText(const QVariantList& flatSpans) const;
    Q_INVOKABLE QString namesLineRichText(const QVariantList& flatSpans, const QColor& color) const;
    Q_INVOKABLE QString namesLineElidedRichText(const QVariantList& flatSpans, const QColor& color, const QFont& font,
                                                double width, int maxLines) const;
    // The surah's name span when the name is known ({surah, size: 14, color}), else the text
    // span "سورة " and the name.
    Q_INVOKABLE QVariantMap surahNameSpanByName(const QString& name, const QColor& color) const;

private:
    NameGlyphs() = default;
};

} // namespace sq
