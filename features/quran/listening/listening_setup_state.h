#pragma once

// The listening set-up sheet's choices and operations: what to hear (a typed ayah range, a
// thumn, hizb or juz, or the reader's page), how (repeats, gaps, the listener's turn, the
// speed) and in which voice, seeded from the stored settings and the engine when the sheet
// opens, and the start that hands them to the engine. The sheet owns one and calls dismiss()
// when it closes: every operation that waits checks after each wait that the sheet is still
// shown and ends quietly when it is not. Interface thread.

#include "core/async/co_future.h"
#include "features/quran/listening/listening_setup_ports.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

// A toast the sheet shows: the message and the icon's name ("info", "repeat", "speaker",
// "network").
struct ListeningToast
{
    QString message;
    QString icon;
    bool operator==(const ListeningToast&) const = default;
};

// What committing a typed ayah gave: the text the field shows again, and the toast of a
// refusal (none for an accepted number or an emptied field).
struct TypedAyahCommit
{
    QString text;
    std::optional<int> accepted;
    std::optional<ListeningToast> toast;
};

class ListeningSetupState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sheet's host")
    Q_PROPERTY(int surahNum READ surahNum NOTIFY changed)
    Q_PROPERTY(int fromAyah READ fromAyah NOTIFY changed)
    Q_PROPERTY(int toAyah READ toAyah NOTIFY changed)
    Q_PROPERTY(int segmentMode READ segmentModeIndex NOTIFY changed)
    Q_PROPERTY(QString segmentName READ segmentNameOrEmpty NOTIFY changed)
    Q_PROPERTY(QString segmentLabel READ segmentLabelOrEmpty NOTIFY changed)
    Q_PROPERTY(bool eachAyahOn READ eachAyahOn WRITE setEachAyahOn NOTIFY changed)
    Q_PROPERTY(bool passageRepeatOn READ passageRepeatOn WRITE setPassageRepeatOn NOTIFY changed)
    Q_PROPERTY(bool surahRepeatOn READ surahRepeatOn WRITE setSurahRepeatOn NOTIFY changed)
    Q_PROPERTY(int eachAyahTimes READ eachAyahTimes WRITE setEachAyahTimes NOTIFY changed)
    Q_PROPERTY(int passageTimes READ passageTimes WRITE setPassageTimes NOTIFY changed)
    Q_PROPERTY(int ayahGapCode READ ayahGapCode WRITE setAyahGapCode NOTIFY changed)
    Q_PROPERTY(int passageGapCode READ passageGapCode WRITE setPassageGapCode NOTIFY changed)
    Q_PROPERTY(bool talqeenOn READ talqeenOn NOTIFY changed)
    Q_PROPERTY(double talqeenFactor READ talqeenFactor NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(bool pageOffered READ pageOffered NOTIFY changed)
    Q_PROPERTY(bool pageRepeatChosen READ pageRepeatChosen NOTIFY changed)
    Q_PROPERTY(double speed READ speed NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool selectedAyahTimed READ selectedAyahTimed NOTIFY changed)
    Q_PROPERTY(int surahAyahCount READ surahAyahCount NOTIFY changed)
    Q_PROPERTY(QString voiceName READ voiceName NOTIFY changed)
    Q_PROPERTY(QString voiceId READ voiceId NOTIFY changed)
    Q_PROPERTY(QString voiceImageUrl READ voiceImageUrl NOTIFY changed)
    Q_PROPERTY(QString voiceSubtitle READ voiceSubtitle NOTIFY changed)
    Q_PROPERTY(QString pageRepeatSubtitle READ pageRepeatSubtitle NOTIFY changed)
    Q_PROPERTY(bool surahsLoaded READ surahsLoaded NOTIFY changed)
    // The settings controller the reader-audio rows bind to; null when none is registered.
    Q_PROPERTY(QObject* settings READ settingsObject CONSTANT)

public:
    explicit ListeningSetupState(ListeningSetupServices services, QObject* parent = nullptr);

    // Seeds the choices from the settings, the reader and the engine, and starts reading the
    // page's ranges.
    void initialise();
    // The sheet closed: waits that end after this do nothing more.
    Q_INVOKABLE void dismiss() { m_shown = false; }
    bool shown() const { return m_shown; }

    // --- the fields
    int surahNum() const { return m_surahNum; }
    int fromAyah() const { return m_fromAyah; }
    int toAyah() const { return m_toAyah; }
    QuranAudioSegmentMode segmentMode() const { return m_segmentMode; }
    std::optional<QString> segmentName() const { return m_segmentName; }
    std::optional<QString> segmentLabel() const { return m_segmentLabel; }
    const QList<QuranAudioRange>& segmentRanges() const { return m_segmentRanges; }
    bool eachAyahOn() const { return m_eachAyahOn; }
    bool passageRepeatOn() const { return m_passageRepeatOn; }
    bool surahRepeatOn() const { return m_surahRepeatOn; }
    int eachAyahTimes() const { return m_eachAyahTimes; }
    int passageTimes() const { return m_passageTimes; }
    QuranRepeatGap ayahGap() const { return m_ayahGap; }
    QuranRepeatGap passageGap() const { return m_passageGap; }
    bool talqeenOn() const { return m_talqeenOn; }
    double talqeenFactor() const { return m_talqeenFactor; }
    int page() const { return m_page; }
    const QList<QuranAudioRange>& pageRanges() const { return m_pageRanges; }
    const QList<QuranAudioRange>& pageRepeatRanges() const { return m_pageRepeatRanges; }
    double speed() const { return m_speed; }

    // --- derived
    Q_INVOKABLE int ayahCountFor(int surah) const;
    Q_INVOKABLE QString surahName(int surah) const;
    int surahAyahCount() const { return ayahCountFor(m_surahNum); }
    // The reciter row: the selected voice's name (its id without one) and its riwayah with
    // what it supports.
    QString voiceName() const;
    QString voiceSubtitle() const;
    QString voiceId() const;
    QString voiceImageUrl() const;
    QString pageRepeatSubtitle() const;
    bool surahsLoaded() const;
    QObject* settingsObject() const;
    QList<QuranAudioRange> effectiveRanges() const;
    // The selected voice, looked up afresh; none when its id left the catalogue.
    std::optional<Recitation> selectedRecitation() const;
    bool selectedAyahTimed() const;
    // The segment card's summary line (thumun, hizb and juz modes; empty in ayahs mode).
    QString summary() const;

    // --- switches, counts and gaps (stored at once where the settings keep them)
    void setEachAyahOn(bool on);
    void setPassageRepeatOn(bool on);
    void setSurahRepeatOn(bool on);
    void setEachAyahTimes(int times);
    void setPassageTimes(int times);
    void setAyahGapCode(int code);
    void setPassageGapCode(int code);
    Q_INVOKABLE void setTalqeenOn(bool on);
    Q_INVOKABLE void setTalqeenFactor(double factor);
    Q_INVOKABLE void setSpeed(double speed);
    void saveRepeats();

    // --- range and segments
    Q_INVOKABLE void nudgeAyah(int delta, bool start);
    Q_INVOKABLE void setTypedAyah(int value, bool start);
    TypedAyahCommit commitTypedAyah(const QString& text, bool start);
    Q_INVOKABLE QString commitTypedAyahText(const QString& text, bool start);
    ListeningToast typedAyahRejection(TypedAyahProblem problem) const;
    void setSegmentMode(QuranAudioSegmentMode mode);
    Q_INVOKABLE void setSegmentModeIndex(int mode) { setSegmentMode(QuranAudioSegmentMode(mode)); }
    void clearResolvedSegment();
    // After the surah picker answered with a surah.
    Q_INVOKABLE void pickSurah(int surah);
    // After the segment picker answered with a number.
    CoFuture<void> resolveStructuredSegment(QuranAudioSegmentMode mode, int number);
    void applyResolvedSegment(QuranAudioSegmentMode mode, const QString& label, const QString& name,
                              const QList<QuranAudioRange>& ranges);
    Q_INVOKABLE void repeatPage();
    CoFuture<void> readPageOffer();

    // --- the pickers' rows: number, numberText, title, subtitle; the ones a query keeps
    // The surahs the selected voice offers, in list order.
    Q_INVOKABLE QVariantList surahPickerRows(const QString& query) const;
    // The thumuns, hizbs or juz of a mode, as the reader's thumun data lists them.
    Q_INVOKABLE QVariantList segmentPickerRows(int mode, const QString& query) const;
    // The voices in the controller's order: id, name, subtitle, imageUrl, selected.
    Q_INVOKABLE QVariantList reciterPickerRows() const;
    // The pickers' answers from the view.
    Q_INVOKABLE void pickSegment(int mode, int number)
    {
        resolveStructuredSegment(QuranAudioSegmentMode(mode), number);
    }
    Q_INVOKABLE void chooseReciter(const QString& id) { pickReciter(id); }

    // --- the voice
    void anchorSelectionToReciter();
    // After the reciter picker answered with an id.
    CoFuture<void> pickReciter(QString id);

    // --- the start
    CoFuture<void> startConfiguredPlayback();
    Q_INVOKABLE void start() { startConfiguredPlayback(); }

signals:
    void changed();
    void toast(const QString& message, const QString& icon);
    // The start succeeded: the sheet closes.
    void closeRequested();

private:
    int segmentModeIndex() const { return int(m_segmentMode); }
    QString segmentNameOrEmpty() const { return m_segmentName.value_or(QString()); }
    QString segmentLabelOrEmpty() const { return m_segmentLabel.value_or(QString()); }
    int ayahGapCode() const { return m_ayahGap.code(); }
    int passageGapCode() const { return m_passageGap.code(); }
    bool pageOffered() const { return !m_pageRanges.isEmpty(); }
    bool pageRepeatChosen() const { return !m_pageRepeatRanges.isEmpty(); }
    QuranPassageOptions passageOptions() const;
    void report(const ListeningToast& toast);

    ListeningSetupServices m_services;
    bool m_shown = true;

    int m_surahNum = 1;
    int m_fromAyah = 1;
    int m_toAyah = 1;
    QuranAudioSegmentMode m_segmentMode = QuranAudioSegmentMode::ayahs;
    std::optional<QString> m_segmentName;
    std::optional<QString> m_segmentLabel;
    QList<QuranAudioRange> m_segmentRanges;
    bool m_eachAyahOn = false;
    bool m_passageRepeatOn = false;
    bool m_surahRepeatOn = false;
    int m_eachAyahTimes = 3;
    int m_passageTimes = -1;
    QuranRepeatGap m_ayahGap;
    QuranRepeatGap m_passageGap;
    bool m_talqeenOn = false;
    double m_talqeenFactor = 1.0;
    int m_page = 0;
    QList<QuranAudioRange> m_pageRanges;
    QList<QuranAudioRange> m_pageRepeatRanges;
    double m_speed = 1.0;
};

// The texts of the start.
namespace listening_start_texts {
inline const QString kSurahRepeats = QStringLiteral("تُتلى السورة كاملة وتُعاد كلما انتهت.");
inline const QString kUntimedWhole = QStringLiteral("هذا القارئ بلا توقيتات للآيات، فتُتلى السورة كاملة.");
inline const QString kFellBackToSurah = QStringLiteral("هذا القارئ لا يدعم التحديد آية بآية، فتم تشغيل السورة كاملة.");
inline const QString kFallbackFailed = QStringLiteral("تعذر تشغيل التلاوة. جرّب قارئاً آخر أو نزّل السورة.");
inline const QString kNetwork = QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال.");
// The engine's refusals of ranges for a voice without ayah timings contain one of these.
inline const QString kNoTimingsFragment = QStringLiteral("لا تتوفر توقيتات");
inline const QString kSurahOnlyFragment = QStringLiteral("يدعم تشغيل السورة فقط");
} // namespace listening_start_texts

} // namespace sq
