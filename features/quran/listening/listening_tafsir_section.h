#pragma once

// The set-up sheet's tafsir audio section: shown only while the tafsir audio answers that it
// is shown and its catalogue has voices; one row per voice in catalogue order (the selected one
// marked), whether the verses are recited before their tafsir and whether the tafsir goes on
// to the end of the surah. Its neighbour comes through ListeningTafsirAudio. Interface thread.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct ListeningTafsirVoice
{
    QString id;
    QString name;
};

class ListeningTafsirAudio
{
public:
    virtual ~ListeningTafsirAudio() = default;
    // The tafsir audio is there and shown.
    virtual bool shown() const = 0;
    virtual QList<ListeningTafsirVoice> voices() const = 0;
    virtual QString selectedVoiceId() const = 0;
    // The riwayah of the verses the current voice recites.
    virtual QString versesRiwayah() const = 0;
    virtual bool withRecitation() const = 0;
    virtual bool continues() const = 0;
    virtual void setTafsirOnly(bool on) = 0;
    virtual void setContinue(bool on) = 0;
};

// The registered tafsir audio controller, shown once a catalogue is loaded.
class RegistryListeningTafsir final : public ListeningTafsirAudio
{
public:
    bool shown() const override;
    QList<ListeningTafsirVoice> voices() const override;
    QString selectedVoiceId() const override;
    QString versesRiwayah() const override;
    bool withRecitation() const override;
    bool continues() const override;
    void setTafsirOnly(bool on) override;
    void setContinue(bool on) override;
};

class ListeningTafsirSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sheet's session")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // id, name, subtitle, selected.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool withRecitation READ withRecitation NOTIFY changed)
    Q_PROPERTY(QString withRecitationSubtitle READ withRecitationSubtitle NOTIFY changed)
    Q_PROPERTY(bool continues READ continues NOTIFY changed)

public:
    explicit ListeningTafsirSection(ListeningTafsirAudio& tafsir, QObject* parent = nullptr);

    bool shown() const;
    QVariantList rows() const;
    bool withRecitation() const { return m_tafsir.withRecitation(); }
    QString withRecitationSubtitle() const;
    bool continues() const { return m_tafsir.continues(); }

    Q_INVOKABLE void setWithRecitation(bool on);
    Q_INVOKABLE void setContinues(bool on);
    // A row's tap: that voice's screen.
    Q_INVOKABLE void openVoice(const QString& id);
    // The tafsir audio changed.
    void refresh() { emit changed(); }

signals:
    void changed();
    void voiceScreenRequested(const QString& id);

private:
    ListeningTafsirAudio& m_tafsir;
};

} // namespace sq
