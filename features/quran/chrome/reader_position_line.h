#pragma once

// The search pill's position line: surah, page, juz and hizb, fitted to the pill's width by
// dropping items from the end (never the surah). Printed surah and hizb names take the place
// of their texts once the print labels are loaded; each reserves its label's width at the
// glyph scale while the line is measured.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct PositionLineValues
{
    QString surahName;
    int page = 0;
    int juz = 0;
    int hizb = 0;
};

struct PositionLineItem
{
    enum class Kind { SurahName, SurahText, Page, Juz, HizbName, HizbText };
    Kind kind = Kind::Page;
    int number = 0;
    // What the item reads as text (the fallback text of a name, the juz's label).
    QString text;
    // A printed name's width in label units (its placeholder); 0 for text.
    double glyphWidth = 0;
    bool hasGlyph() const { return glyphWidth > 0; }
    bool operator==(const PositionLineItem&) const = default;
};

// The items in order; printed names only while the labels are loaded.
QList<PositionLineItem> positionLineItems(const PositionLineValues& values);

// The pill never scales its text past 1.1 times.
inline constexpr double kPositionLineMaxTextScale = 1.1;
// The glyph size that stays 11 once the (clamped) text scale is applied.
double positionLineGlyphSize(double textScale);

// The style the line is measured in: the chrome font at 11.5, weight 600, the pill's clamped
// text scale, the glyph size and scale (label units to pixels) and the juz glyph's font.
struct PositionLineStyle
{
    QFont font;
    QFontMetricsF metrics;
    double textScale = 1;
    double glyphSize = 11;
    double glyphScale = 11.0 / 188.0;
    bool juzGlyphs = false;
    QFont juzFont;
    QFontMetricsF juzMetrics;

    // The style at a system text scale.
    static PositionLineStyle forTextScale(double systemTextScale);
};

inline const QString kPositionLineSeparator = QStringLiteral(" · ");

// The width of the first n items joined by " · " on one line: text runs measured whole,
// each printed name its placeholder.
double positionLineWidth(const QList<PositionLineItem>& items, int n, const PositionLineStyle& style);
// How many items fit `width`: items go from the end until the line fits; at least one.
int fitPositionLine(const QList<PositionLineItem>& items, const PositionLineStyle& style, double width);
int positionLineGlyphCount(const QList<PositionLineItem>& items, int n);
// The first n items as name-line spans ({text}, {surah, size, color}, {juz, ...}, {hizb, ...}).
QVariantList positionLineSpans(const QList<PositionLineItem>& items, int n, double glyphSize, const QColor& color);
// The first n items as plain text (names by their texts).
QString positionLineText(const QList<PositionLineItem>& items, int n);

// The fitted line of the reader's search pill. QML: ReaderPositionLine { surahName; page; juz;
// hizb; availableWidth; color; live }, whose spans a PrintedNamesLine shows. It is fitted again
// when the labels load, the numerals switch or an input changes; while not `live` (its pill
// hidden with the bars) it only keeps what changed and fits once live again, so a page turned
// under hidden bars lays out no text.
class ReaderPositionLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString surahName READ surahName WRITE setSurahName NOTIFY inputsChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY inputsChanged)
    Q_PROPERTY(int juz READ juz WRITE setJuz NOTIFY inputsChanged)
    Q_PROPERTY(int hizb READ hizb WRITE setHizb NOTIFY inputsChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY inputsChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
    Q_PROPERTY(bool stale READ stale NOTIFY staleChanged)
    Q_PROPERTY(QVariantList spans READ spans NOTIFY lineChanged)
    Q_PROPERTY(QString text READ text NOTIFY lineChanged)
    Q_PROPERTY(int shownItems READ shownItems NOTIFY lineChanged)
    Q_PROPERTY(bool namesLine READ namesLine NOTIFY lineChanged)
    Q_PROPERTY(bool hasNames READ hasNames NOTIFY lineChanged)
    Q_PROPERTY(QFont font READ font NOTIFY lineChanged)
    Q_PROPERTY(double glyphSize READ glyphSize NOTIFY lineChanged)

public:
    explicit ReaderPositionLine(QObject* parent = nullptr);

    QString surahName() const { return m_values.surahName; }
    void setSurahName(const QString& name);
    int page() const { return m_values.page; }
    void setPage(int page);
    int juz() const { return m_values.juz; }
    void setJuz(int juz);
    int hizb() const { return m_values.hizb; }
    void setHizb(int hizb);
    double availableWidth() const { return m_width; }
    void setAvailableWidth(double width);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The system text scale (the application's until set).
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    bool live() const { return m_live; }
    void setLive(bool live);
    // An input changed while the line was not live: it is fitted when it is.
    bool stale() const { return m_stale; }

    QVariantList spans() const { return m_spans; }
    QString text() const { return m_text; }
    int shownItems() const { return m_shown; }
    // More than one shown item is a printed name: the line is a row of text runs and names.
    bool namesLine() const { return m_namesLine; }
    bool hasNames() const { return m_hasNames; }
    QFont font() const { return m_style.font; }
    double glyphSize() const { return m_style.glyphSize; }

signals:
    void inputsChanged();
    void lineChanged();
    void liveChanged();
    void staleChanged();

private:
    void refit();
    void setStale(bool stale);

    PositionLineValues m_values;
    double m_width = 0;
    QColor m_color;
    double m_textScale;
    PositionLineStyle m_style;
    QVariantList m_spans;
    QString m_text;
    int m_shown = 0;
    bool m_namesLine = false;
    bool m_hasNames = false;
    bool m_live = true;
    bool m_stale = false;
};

} // namespace sq
