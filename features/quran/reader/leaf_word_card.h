#pragma once

// The word card and word strip of a leaf's selection, and the word audio they offer. When
// words of the selected ayah are selected, the tray shows the strip (the ayah's words on this
// page with the selected ones, their text and the ayah's heading) and can open the word study
// card (previous and next word, the listen actions, the way to the ayah, the word report).
// Their inputs reach the tray as small objects made anew on every change of the selection, so
// none outlives the selection it was made for; their actions reach this card through a weak
// pointer and do nothing once it has gone.
//
// The listen actions need the reader's voice to have word timings for the surah: the clip of
// the selected words is found in the surah's word alignment and widened into the neighbouring
// words. The word report asks the report sheet, then queues the report and thanks the reader
// once it is queued. UI thread only.

#include "core/app_services/app_version_info.h"
#include "core/kit/toast_queue.h"
#include "packages/app_support/word_reports.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "data/quran/quran_models.h"
#include "features/quran/reader/leaf_word_span.h"
#include "features/quran/word_study/word_report_choice.h"

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class LeafSelection;
class LeafWordAudio;
class LeafWordCard;

// What both kinds of inputs share: the way back to the card that made them (gone with it),
// and the word index as QML reads it.
class LeafWordInputs : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    LeafWordInputs(LeafWordCard* card, QObject* parent);

protected:
    static QVariant indexValue(const MushafWordIndexPtr& index);
    LeafWordCard* card() const { return m_card; }

private:
    QPointer<LeafWordCard> m_card;
};

// The word study card's inputs for one selection.
class LeafWordCardInputs : public LeafWordInputs
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the leaf's word card")
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue CONSTANT)
    Q_PROPERTY(QList<int> words READ words CONSTANT)
    Q_PROPERTY(int wordNumber READ wordNumber CONSTANT)
    Q_PROPERTY(int ayahWordCount READ ayahWordCount CONSTANT)
    Q_PROPERTY(bool hasPrevious READ hasPrevious CONSTANT)
    Q_PROPERTY(bool hasNext READ hasNext CONSTANT)
    Q_PROPERTY(bool hasWordAudio READ hasWordAudio CONSTANT)
    Q_PROPERTY(bool hasReport READ hasReport CONSTANT)

public:
    struct Values
    {
        MushafWordIndexPtr index;
        QList<int> words;
        int wordNumber = 0;    // the first selected word's position in its ayah
        int ayahWordCount = 0; // the ayah's tokens
        std::optional<int> previous; // the word before the selection in the ayah
        std::optional<int> next;     // the word after it
        bool wordAudio = false;
        std::optional<int> reportWord; // exactly one word selected
    };

    LeafWordCardInputs(Values values, LeafWordCard* card, QObject* parent = nullptr);

    const Values& values() const { return m_values; }
    QVariant wordIndexValue() const { return indexValue(m_values.index); }
    const QList<int>& words() const { return m_values.words; }
    int wordNumber() const { return m_values.wordNumber; }
    int ayahWordCount() const { return m_values.ayahWordCount; }
    bool hasPrevious() const { return m_values.previous.has_value(); }
    bool hasNext() const { return m_values.next.has_value(); }
    bool hasWordAudio() const { return m_values.wordAudio; }
    bool hasReport() const { return m_values.reportWord.has_value(); }

    Q_INVOKABLE void previousWord();
    Q_INVOKABLE void nextWord();
    // "الكلمة وحدها", "تلاوة من هنا", "تلقين" (three times).
    Q_INVOKABLE void listenWord();
    Q_INVOKABLE void reciteFromHere();
    Q_INVOKABLE void talqin();
    Q_INVOKABLE void openAyah(int surah, int ayah);
    Q_INVOKABLE void report();

private:
    Values m_values;
};

// The word strip's inputs for one selection.
class LeafWordStripInputs : public LeafWordInputs
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the leaf's word card")
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue CONSTANT)
    Q_PROPERTY(QList<int> words READ words CONSTANT)
    Q_PROPERTY(QList<int> selected READ selected CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(int tokenCount READ tokenCount CONSTANT)
    Q_PROPERTY(bool hasPlay READ hasPlay CONSTANT)
    Q_PROPERTY(bool hasOpener READ hasOpener CONSTANT)

public:
    struct Values
    {
        MushafWordIndexPtr index;
        QList<int> words;    // the ayah's words on this page
        QList<int> selected; // the selected ones of them
        QString heading;
        QString text;
        int tokenCount = 0;
        bool play = false;
    };

    LeafWordStripInputs(Values values, LeafWordCard* card, QObject* parent = nullptr);

    const Values& values() const { return m_values; }
    QVariant wordIndexValue() const { return indexValue(m_values.index); }
    const QList<int>& words() const { return m_values.words; }
    const QList<int>& selected() const { return m_values.selected; }
    QString heading() const { return m_values.heading; }
    QString text() const { return m_values.text; }
    int tokenCount() const { return m_values.tokenCount; }
    bool hasPlay() const { return m_values.play; }
    // The word study opener is offered only while words are selected.
    bool hasOpener() const { return !m_values.selected.isEmpty(); }

    // A tap on a word of the strip (a page word index): it alone becomes the selection.
    Q_INVOKABLE void tapWord(int word);
    Q_INVOKABLE void play();

private:
    Values m_values;
};

class LeafWordCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    // Null when the selection has no card, or no strip.
    Q_PROPERTY(sq::LeafWordCardInputs* card READ card NOTIFY published)
    Q_PROPERTY(sq::LeafWordStripInputs* strip READ strip NOTIFY published)
    // A selected word can be played (the tray's play menu and hold).
    Q_PROPERTY(bool playableWord READ playableWord NOTIFY published)

public:
    static QString noWordTimingToast() { return QStringLiteral("لا يتوفر توقيت هذه الكلمة عند القارئ المختار."); }
    static QString playFailedToast() { return QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال."); }
    static QString reportThanksToast()
    {
        return QStringLiteral("شكرًا لك، سُجِّل بلاغك. سنراجعه ويصلك التصحيح تلقائيًا.");
    }
    static constexpr int kReportThanksMs = 3400;

    struct Ports
    {
        std::function<int()> page;
        // The page chrome's juz (0 when unknown).
        std::function<int()> juz;
        // The surah's vocalised name ("" when the surahs are not loaded).
        std::function<QString(int surah)> surahName;
        std::function<LeafWordAudio&()> audio;
        // The word asset; null without the word repository or when it cannot be read.
        std::function<QFuture<std::shared_ptr<const MushafWordAsset>>()> wordAsset;
        std::function<void(const ToastRequest&)> toast;
        // The leaf is still there (checked after each wait).
        std::function<bool()> mounted;
        // The leaf's recitation following starts afresh.
        std::function<void()> followNewRecitation;
        std::function<void(int surah, int ayah)> navigateToAyah;
        // The report sheet: its answer, or none when dismissed.
        std::function<QFuture<std::optional<WordReportAnswer>>(const QString& label, MushafWordIndexPtr index,
                                                                int word)>
            reportSheet;
        std::function<QFuture<void>(const WordReport&)> submitReport;
        std::function<QString()> randomId;
        std::function<QFuture<AppVersionInfo>()> appVersion;
        std::function<QDateTime()> now;
    };

    LeafWordCard(LeafSelection* selection, Ports ports, QObject* parent = nullptr);

    LeafWordCardInputs* card() const { return m_card; }
    LeafWordStripInputs* strip() const { return m_strip; }
    bool playableWord() const { return m_playableWord; }
    // Makes the inputs afresh for the selection now (the selection's every change does).
    void republish();

    // The reader's voice has word timings for the surah.
    bool hasWordAudio(int surah) const;
    std::optional<LeafWordCardInputs::Values> cardValues() const;
    std::optional<LeafWordStripInputs::Values> stripValues() const;

    // "<name> <ayah>", "في حفص <a> و<b>" when the Hafs numbers differ, "الجزء <juz>" when
    // known; joined with " · ", every number through the numerals.
    static QString ayahHeading(const QString& surahName, int surah, int ayah, int juz);
    // "سورة <name> · آية <ayah>" (the surah's number when its name is unknown).
    static QString ayahLabel(const QString& surahName, const LibyanAyahRegion& region);
    // The fixed text of this print for 40:53..58, else the verse's, else the label.
    static QString ayahText(const QString& surahName, const LibyanAyahRegion& region,
                            const std::optional<VerseModel>& verse);
    static std::optional<QString> fixedAyahText(int surah, int ayah);
    // "سورة <name> · الآية <ayah> · الكلمة <word>" through the numerals.
    static QString reportLabel(const QString& surahName, const MushafWordKey& key);
    // "windows" on Windows, else the running system's name.
    static QString reportPlatform();
    // The choice as the word-report service takes it ("wrong_word" for the third).
    static QString reportChoiceName(WordReportChoice choice);

    QFuture<std::optional<LeafWordSpan>> selectedWordSpan();
    QFuture<void> playSelectedWord(int times = 1);
    QFuture<void> playFromSelectedWord();
    QFuture<void> reportWordColouring(MushafWordIndexPtr index, int word);

    // The card's steps and the way to the ayah.
    void selectWord(int word);
    void openAyah(int surah, int ayah);

    // The report sheet as the view shows it: reportSheetWanted, answered with the sheet's
    // {choice, contour} or null through answerReportSheet. A new ask answers a pending one
    // with none.
    QFuture<std::optional<WordReportAnswer>> askViewForReport(const QString& label, MushafWordIndexPtr index, int word);
    Q_INVOKABLE void answerReportSheet(const QVariant& answer);
    static std::optional<WordReportAnswer> reportAnswerOf(const QVariant& answer);

signals:
    void published();
    void reportSheetWanted(const QString& label, const QVariant& index, int word);

private:
    // The port given, else the registry's.
    LeafWordAudio& audio() const;
    bool mounted() const { return !m_ports.mounted || m_ports.mounted(); }
    void toast(const ToastRequest& request);
    void playFailed(std::exception_ptr error);
    // The span for a play, or none after a no-timing toast (or with the leaf gone).
    QFuture<std::optional<LeafWordSpan>> spanToPlay();
    // Selects the voice, then runs the command; either's failure is toasted. Finishes `done`.
    void playInVoice(const QString& id, std::function<QFuture<void>()> command, std::shared_ptr<QPromise<void>> done);

    QPointer<LeafSelection> m_selection;
    Ports m_ports;
    QPointer<LeafWordCardInputs> m_card;
    QPointer<LeafWordStripInputs> m_strip;
    bool m_playableWord = false;
    std::shared_ptr<QPromise<std::optional<WordReportAnswer>>> m_sheet;
};

} // namespace sq
