#pragma once

// What a flowing printed ayah shows and where: the fallback, the placeholder, or its words
// (and leading, trailing and roundel items) laid out in right-to-left rows of a given width.
// It follows the printed ayah source: an ayah already resolved shows at once; otherwise the
// slots known now (boxes of their final size, empty until the page's words are there) and an
// urgent load, after which the rows fade in. The view (PrintedAyah.qml) binds to it.

#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/views/printed_row_geometry.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class PrintedAyahLayout : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY surahChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY ayahChanged)
    // -1: not given.
    Q_PROPERTY(int wordCount READ wordCount WRITE setWordCount NOTIFY configChanged)
    Q_PROPERTY(int fromWord READ fromWord WRITE setFromWord NOTIFY configChanged)
    Q_PROPERTY(int toWord READ toWord WRITE setToWord NOTIFY configChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY configChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY configChanged)
    // 0: no limit.
    Q_PROPERTY(int maxRows READ maxRows WRITE setMaxRows NOTIFY configChanged)
    // 0 start, 1 centre, 2 end.
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment NOTIFY configChanged)
    // Below 0: no such item.
    Q_PROPERTY(double leadingWidth READ leadingWidth WRITE setLeadingWidth NOTIFY configChanged)
    Q_PROPERTY(double trailingWidth READ trailingWidth WRITE setTrailingWidth NOTIFY configChanged)
    Q_PROPERTY(bool roundel READ roundel WRITE setRoundel NOTIFY configChanged)
    Q_PROPERTY(bool hasPlaceholder READ hasPlaceholder WRITE setHasPlaceholder NOTIFY configChanged)

    Q_PROPERTY(int mode READ mode NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList items READ items NOTIFY layoutChanged)
    // The same items split: the word boxes, and the leading, trailing and roundel boxes.
    Q_PROPERTY(QVariantList wordItems READ wordItems NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList otherItems READ otherItems NOTIFY layoutChanged)
    // The numbers of the word boxes, in the order of `wordItems`.
    Q_PROPERTY(QList<int> wordNumbers READ wordNumbers NOTIFY layoutChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(double inkScale READ inkScale NOTIFY layoutChanged)
    Q_PROPERTY(double baselineAt READ baselineAt NOTIFY layoutChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY layoutChanged)
    Q_PROPERTY(bool fade READ fade NOTIFY fadeChanged)

public:
    enum Mode { Fallback = 0, Placeholder = 1, Printed = 2 };
    Q_ENUM(Mode)

    struct Item
    {
        enum Kind { leading, word, roundel, trailing };
        Kind kind = word;
        QRectF box = {};
        int slot = -1;       // position in the kept slots
        int wordNumber = 0;  // 1-based in the ayah
        int page = 0;
        int position = -1;   // in the page's words
        double base = 0;
        MushafWordIndexPtr index = {}; // null: an empty box
        int ayahPosition = -1;    // roundel: in the ink map's ayah keys
        double left = 0;          // roundel: its left edge ÷ page width
    };

    explicit PrintedAyahLayout(QObject* parent = nullptr);

    void classBegin() override;
    void componentComplete() override;

    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    int wordCount() const { return m_wordCount; }
    void setWordCount(int count);
    int fromWord() const { return m_fromWord; }
    void setFromWord(int word);
    int toWord() const { return m_toWord; }
    void setToWord(int word);
    double size() const { return m_size; }
    void setSize(double size);
    double availableWidth() const { return m_available; }
    void setAvailableWidth(double width);
    int maxRows() const { return m_maxRows; }
    void setMaxRows(int rows);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    double leadingWidth() const { return m_leading; }
    void setLeadingWidth(double width);
    double trailingWidth() const { return m_trailing; }
    void setTrailingWidth(double width);
    bool roundel() const { return m_roundel; }
    void setRoundel(bool roundel);
    bool hasPlaceholder() const { return m_hasPlaceholder; }
    void setHasPlaceholder(bool has);

    int mode() const { return m_mode; }
    const QList<Item>& placed() const { return m_items; }
    QVariantList items() const;
    QVariantList wordItems() const;
    QVariantList otherItems() const;
    QList<int> wordNumbers() const;
    double contentHeight() const { return m_height; }
    double inkScale() const { return printed::rowScale(m_size); }
    double baselineAt() const { return m_baselineAt; }
    int rowCount() const { return m_rows; }
    bool fade() const { return m_fade; }
    double typicalGapUnits() const { return m_gapUnits; }

    // Test mode: the ayah shows its fallback as if it had no printed words.
    static void setUnprintableForTesting(int surah, int ayah, bool unprintable = true);
    // Test mode: every word box stays empty, as before the pages' ink arrives.
    static void setInkWithheldForTesting(bool withheld);

signals:
    void surahChanged();
    void ayahChanged();
    void configChanged();
    void layoutChanged();
    void fadeChanged();

private:
    void start();
    void settle();
    void build();
    void setConfig(auto& field, auto value);
    enum class Kinds { all, words, others };
    QVariantList itemsOf(Kinds kinds) const;
    std::optional<Item> roundelItem(const PrintedWordSlot& last, double baselineAt, double s) const;

    bool m_complete = true;
    int m_surah = 0;
    int m_ayah = 0;
    int m_wordCount = -1;
    int m_fromWord = -1;
    int m_toWord = -1;
    double m_size = 0;
    double m_available = 0;
    int m_maxRows = 0;
    int m_alignment = 0;
    double m_leading = -1;
    double m_trailing = -1;
    bool m_roundel = false;
    bool m_hasPlaceholder = false;

    quint64 m_generation = 0;
    std::optional<PrintedWordSlots> m_slots;
    QHash<int, MushafWordIndexPtr> m_indexes;
    bool m_failed = false;
    bool m_fade = false;

    int m_mode = Fallback;
    QList<Item> m_items;
    double m_height = 0;
    double m_baselineAt = 0;
    double m_gapUnits = 0;
    int m_rows = 0;
};

} // namespace sq
