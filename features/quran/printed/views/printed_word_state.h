#pragma once

// What a single printed word shows: its own ink (optionally without a detached leading waw)
// in a box one row high, an empty box of its final size while its ayah loads, or the
// fallback. The view (PrintedWord.qml) binds to it.

#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

struct PrintedAyahWord;

// One word of an ayah as a printed word view draws it `size` high: its page's word index and
// position there, the contours left out (its detached leading waw when `dropWaw`), the box
// its ink is anchored by (page-normalised), its base, the page's baseline and its width.
struct PrintedWordInk
{
    MushafWordIndexPtr index;
    int position = -1;
    QList<int> skip;
    QRectF anchor;
    double base = 0;
    double baselineAt = 0;
    double width = 0;
};

// Word `word` (1-based) of the ayah's printed words, or none when they lack it.
std::optional<PrintedWordInk> printedWordInk(const QList<PrintedAyahWord>& words, int word, double size, bool dropWaw);

class PrintedWordState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY surahChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY ayahChanged)
    Q_PROPERTY(int word READ word WRITE setWord NOTIFY configChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY configChanged)
    Q_PROPERTY(bool dropWaw READ dropWaw WRITE setDropWaw NOTIFY configChanged)

    Q_PROPERTY(int mode READ mode NOTIFY stateChanged)
    Q_PROPERTY(double width READ width NOTIFY stateChanged)
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue NOTIFY stateChanged)
    Q_PROPERTY(int position READ position NOTIFY stateChanged)
    Q_PROPERTY(QList<int> skip READ skip NOTIFY stateChanged)
    Q_PROPERTY(QRectF anchor READ anchor NOTIFY stateChanged)
    Q_PROPERTY(double base READ base NOTIFY stateChanged)
    Q_PROPERTY(double baselineAt READ baselineAt NOTIFY stateChanged)
    Q_PROPERTY(double inkScale READ inkScale NOTIFY stateChanged)
    Q_PROPERTY(bool fade READ fade NOTIFY fadeChanged)

public:
    enum Mode { Fallback = 0, Empty = 1, Printed = 2 };
    Q_ENUM(Mode)

    explicit PrintedWordState(QObject* parent = nullptr);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    int word() const { return m_word; }
    void setWord(int word);
    double size() const { return m_size; }
    void setSize(double size);
    bool dropWaw() const { return m_dropWaw; }
    void setDropWaw(bool drop);

    int mode() const { return m_mode; }
    double width() const { return m_width; }
    const MushafWordIndexPtr& index() const { return m_index; }
    QVariant wordIndexValue() const;
    int position() const { return m_position; }
    QList<int> skip() const { return m_skip; }
    QRectF anchor() const { return m_anchor; }
    double base() const { return m_base; }
    double baselineAt() const { return m_baselineAt; }
    double inkScale() const { return m_size / 353; }
    bool fade() const { return m_fade; }

signals:
    void surahChanged();
    void ayahChanged();
    void configChanged();
    void stateChanged();
    void fadeChanged();

private:
    void start();
    void build();

    bool m_complete = true;
    int m_surah = 0;
    int m_ayah = 0;
    int m_word = 0;
    double m_size = 0;
    bool m_dropWaw = false;

    quint64 m_generation = 0;
    bool m_known = false;
    bool m_fade = false;

    int m_mode = Fallback;
    double m_width = 0;
    MushafWordIndexPtr m_index;
    int m_position = -1;
    QList<int> m_skip;
    QRectF m_anchor;
    double m_base = 0;
    double m_baselineAt = 0;
};

} // namespace sq
