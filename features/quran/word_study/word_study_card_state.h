#pragma once

// The word study card's state, which its view binds: the selection (positions in a page's
// word index), the title and position label, the facts read for the selection and the
// column built from them. The facts are read again when the positions (joined with ",") or
// the index (by identity) change, and when the word-info pack's installed flag differs from
// the one the last read learned; any other pack change only rebuilds the column.

#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/word_study/word_study_sections.h"
// Declares MushafWordIndexPtr as a QVariant type.
#include "features/quran/printed/views/printed_word_item.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class WordStudyCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A MushafWordIndexPtr, or nothing.
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue WRITE setWordIndexValue NOTIFY selectionChanged)
    Q_PROPERTY(QList<int> words READ words WRITE setWords NOTIFY selectionChanged)
    Q_PROPERTY(int wordNumber READ wordNumber WRITE setWordNumber NOTIFY labelChanged)
    Q_PROPERTY(int ayahWordCount READ ayahWordCount WRITE setAyahWordCount NOTIFY labelChanged)
    Q_PROPERTY(bool single READ single NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionKey READ selectionKey NOTIFY selectionChanged)
    Q_PROPERTY(QString title READ title NOTIFY selectionChanged)
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY labelChanged)
    Q_PROPERTY(int firstSurah READ firstSurah NOTIFY selectionChanged)
    Q_PROPERTY(int firstAyah READ firstAyah NOTIFY selectionChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY factsChanged)
    Q_PROPERTY(QString factsKey READ factsKey NOTIFY factsChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY factsChanged)
    Q_PROPERTY(QString noFactsText READ noFactsText NOTIFY factsChanged)
    // The number of reads started so far (for tests).
    Q_PROPERTY(int reads READ reads NOTIFY factsChanged)

public:
    explicit WordStudyCardState(QObject* parent = nullptr);
    ~WordStudyCardState() override;

    // The ports, memo maps and clock the reads go through (the registered ones, the shared
    // maps and the system clock unless set before the selection).
    void useSources(WordStudySources sources, WordStudyMemos* memos, Clock* clock);

    QVariant wordIndexValue() const;
    void setWordIndexValue(const QVariant& value);
    void setWordIndex(MushafWordIndexPtr index);
    QList<int> words() const { return m_words; }
    void setWords(const QList<int>& words);
    int wordNumber() const { return m_wordNumber; }
    void setWordNumber(int n);
    int ayahWordCount() const { return m_ayahWordCount; }
    void setAyahWordCount(int n);

    bool single() const { return m_words.size() == 1; }
    QString selectionKey() const;
    QString title() const;
    QString positionLabel() const;
    int firstSurah() const;
    int firstAyah() const;
    bool loading() const { return m_loading; }
    QString factsKey() const { return m_column.key; }
    QVariantList sections() const { return m_column.sections; }
    QString noFactsText() const { return m_column.noFactsText; }
    int reads() const { return m_reads; }
    const std::optional<WordFacts>& facts() const { return m_facts; }

    // Runs a block's action: the card's own (the pack download) here, the others as signals.
    Q_INVOKABLE void act(const QVariantMap& action);
    // The selection-click haptic of taps on chips, rows and buttons.
    Q_INVOKABLE void selectionClick() const;
    // The escaped rich text of a composed block's segments.
    Q_INVOKABLE QString richText(const QVariantList& segments, const QColor& accent) const;

signals:
    void selectionChanged();
    void labelChanged();
    void factsChanged();
    void openAyahRequested(int surah, int ayah);
    void openRootRequested(const QString& root);
    void openChapterRequested(const QString& chapter);
    void tanzilRequested(const QVariantMap& group);
    void bookPageRequested(int page);

private:
    QList<SelectedWord> selected() const;
    void ensureSources();
    void read();
    void rebuild();
    void onPack();

    MushafWordIndexPtr m_index;
    QList<int> m_words;
    int m_wordNumber = 0;
    int m_ayahWordCount = 0;
    std::optional<WordStudySources> m_sources;
    WordStudyMemos* m_memos = nullptr;
    Clock* m_clock = nullptr;
    QPointer<WordInfoPack> m_pack;
    QMetaObject::Connection m_packConnection;
    quint64 m_generation = 0;
    int m_reads = 0;
    bool m_loading = false;
    bool m_failed = false;
    // What the last read learned from the pack (isInstalled).
    bool m_packInstalled = false;
    bool m_packChangedDuringRead = false;
    std::optional<WordFacts> m_facts;
    WordStudyColumn m_column;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace sq
