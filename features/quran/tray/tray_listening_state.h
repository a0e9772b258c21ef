#pragma once

// The listening card for the view: the reciter row, the playback block (rebuilt when the
// coarse playback state or the start moves), the status's progress and clock (following
// every published state, position reports included, only while the card is shown on its
// recitation side), the start rows, the option chips over the settings and the side switch
// when tafsir audio is offered. The play button and the start go through the rail state.

#include "features/quran/tray/tray_listening_rules.h"
#include "features/quran/tray/tray_rail_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class ListeningDownloadsPort;

// What the card asks of tafsir audio: whether its catalogue offers a voice, and the surah of
// the tafsir voice current now (none when the current voice is not a tafsir one).
class TrayTafsirListening
{
public:
    virtual ~TrayTafsirListening() = default;
    virtual bool offered() const = 0;
    virtual std::optional<int> nowPlayingSurah() const = 0;
};

class TrayListeningState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(sq::TrayRailState* rail READ rail WRITE setRail NOTIFY railChanged)
    // The card is on screen: the status follows the position.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool hasWordPosition MEMBER m_hasWordPosition NOTIFY startChanged)

    Q_PROPERTY(bool audioPresent READ audioPresent NOTIFY blockChanged)
    Q_PROPERTY(QVariantMap block READ block NOTIFY blockChanged)
    Q_PROPERTY(int blockBuilds READ blockBuilds NOTIFY blockChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString clock READ clock NOTIFY progressChanged)
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY progressChanged)

    Q_PROPERTY(QString reciterName READ reciterName NOTIFY reciterChanged)
    Q_PROPERTY(QString reciterRiwayah READ reciterRiwayah NOTIFY reciterChanged)
    Q_PROPERTY(QString reciterId READ reciterId NOTIFY reciterChanged)
    Q_PROPERTY(QString reciterImageUrl READ reciterImageUrl NOTIFY reciterChanged)

    Q_PROPERTY(bool optionsOpen READ optionsOpen NOTIFY optionsChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY startChanged)
    Q_PROPERTY(QVariantList startRows READ startRows NOTIFY startChanged)
    Q_PROPERTY(bool chipsShown READ chipsShown NOTIFY startChanged)
    Q_PROPERTY(bool continueShown READ continueShown NOTIFY startChanged)
    Q_PROPERTY(QVariantList repeatChips READ repeatChips NOTIFY startChanged)
    Q_PROPERTY(QVariantList speedChips READ speedChips NOTIFY startChanged)
    Q_PROPERTY(QVariantList continueChips READ continueChips NOTIFY startChanged)

    Q_PROPERTY(bool sideSwitchShown READ sideSwitchShown NOTIFY sideChanged)
    Q_PROPERTY(bool showsTafsir READ showsTafsir NOTIFY sideChanged)

public:
    explicit TrayListeningState(QObject* parent = nullptr);
    TrayListeningState(ListeningDownloadsPort* downloads, const TrayTafsirListening* tafsir, QObject* parent = nullptr);
    ~TrayListeningState() override;

    TrayRailState* rail() const { return m_rail; }
    void setRail(TrayRailState* rail);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    bool audioPresent() const;
    QVariantMap block() const;
    const TrayListenBlock& blockValue() const { return m_block; }
    int blockBuilds() const { return m_blockBuilds; }
    double progress() const { return m_live.progress; }
    QString clock() const { return m_live.clock; }
    bool progressShown() const { return m_live.progressShown; }

    QString reciterName() const;
    QString reciterRiwayah() const;
    QString reciterId() const;
    QString reciterImageUrl() const;

    bool optionsOpen() const { return m_optionsOpen; }
    QString summary() const;
    QVariantList startRows() const;
    bool chipsShown() const;
    bool continueShown() const;
    QVariantList repeatChips() const;
    QVariantList speedChips() const;
    QVariantList continueChips() const;

    bool sideSwitchShown() const;
    bool showsTafsir() const;

    Q_INVOKABLE void toggleOptions();
    Q_INVOKABLE void tapPlay();
    Q_INVOKABLE void tapStep(int direction);
    // The tafsir side's step (its panel checks what the engine can step).
    Q_INVOKABLE void stepTafsirAyah(int direction);
    Q_INVOKABLE void holdStep(int direction);
    Q_INVOKABLE void pickStartRow(int choice);
    Q_INVOKABLE void pickRepeat(int count);
    Q_INVOKABLE void pickSpeed(double speed);
    Q_INVOKABLE void pickContinue(bool continueNext);
    Q_INVOKABLE void pickSide(bool tafsir);
    Q_INVOKABLE void openListeningSetup();

signals:
    void railChanged();
    void shownChanged();
    void blockChanged();
    void progressChanged();
    void reciterChanged();
    void optionsChanged();
    void startChanged();
    void sideChanged();

private:
    TrayStartContext startContext() const;
    void rebuildBlock();
    void stepThroughHost(int step);
    void followLive();
    void readLive();
    void watchSettings();

    std::unique_ptr<ListeningDownloadsPort> m_ownDownloads;
    std::unique_ptr<TrayTafsirListening> m_ownTafsir;
    ListeningDownloadsPort* m_downloads = nullptr;
    const TrayTafsirListening* m_tafsir = nullptr;
    QPointer<TrayRailState> m_rail;
    QPointer<QObject> m_liveService;
    QPointer<QObject> m_watchedSettings;
    bool m_shown = false;
    bool m_hasWordPosition = false;
    bool m_optionsOpen = false;
    std::optional<bool> m_side;
    TrayListenBlock m_block;
    TrayListenBlock m_live;
    int m_blockBuilds = 0;
};

} // namespace sq
