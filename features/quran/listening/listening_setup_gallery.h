#pragma once

// The set-up sheet's test screen (SQ_GALLERY_AUDIO_VIEW=setup) and its Qt Quick tests: a sheet
// state over scripted neighbours (the reader on page 50 in surah 2, a timed and an untimed
// voice), and the current-surah panel in the form asked for.

#include "features/quran/listening/listening_setup_state.h"
#include "features/quran/listening/scripted_listening_ports.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class ListeningSetupGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::ListeningSetupState* state READ state NOTIFY stateChanged)
    // "saved", "downloading", "broken", "notSaved".
    Q_PROPERTY(QString panelForm READ panelForm WRITE setPanelForm NOTIFY panelChanged)
    Q_PROPERTY(bool untimed READ untimed WRITE setUntimed NOTIFY panelChanged)
    Q_PROPERTY(QVariantMap panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(QStringList engineCalls READ engineCalls NOTIFY panelChanged)
    // The tafsir audio section over two voices.
    Q_PROPERTY(sq::ListeningTafsirSection* tafsir READ tafsir CONSTANT)

public:
    explicit ListeningSetupGallery(QObject* parent = nullptr);
    ~ListeningSetupGallery() override;

    ListeningSetupState* state() const { return m_state.get(); }
    QString panelForm() const { return m_panelForm; }
    void setPanelForm(const QString& form);
    bool untimed() const { return m_downloads.selected == QLatin1StringView("untimed"); }
    void setUntimed(bool on);
    QVariantMap panel() const;
    QStringList engineCalls() const { return m_engine.calls; }
    ListeningTafsirSection* tafsir() const { return m_tafsirSection.get(); }

    // A fresh sheet, as when it opens again.
    Q_INVOKABLE void reopen();
    // As if the segment picker answered with juz `number`.
    Q_INVOKABLE void chooseJuz(int number);
    // Opening words for each juz, for the segment picker's screen.
    Q_INVOKABLE void addJuzEntries();

signals:
    void stateChanged();
    void panelChanged();

private:
    listening_testing::FakeQuran m_quran;
    listening_testing::FakeEngine m_engine;
    listening_testing::FakeDownloads m_downloads;
    std::unique_ptr<ListeningSetupState> m_state;
    listening_testing::FakeTafsir m_tafsir;
    std::unique_ptr<ListeningTafsirSection> m_tafsirSection = std::make_unique<ListeningTafsirSection>(m_tafsir);
    QString m_panelForm = QStringLiteral("notSaved");
};

} // namespace sq
