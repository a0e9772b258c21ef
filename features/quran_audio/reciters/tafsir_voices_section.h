#pragma once

// The reciters tab's section of tafsir voices: one tile per voice of the tafsir audio's
// catalogue, in its order, with the selected voice marked and the one now playing; nothing
// (and no room) while no tafsir controller offers a voice. The voices are the tafsir audio's:
// the registry's source reads the registered controller; tests hand in a scripted one.
// QML: TafsirVoicesSectionModel inside TafsirVoicesSection.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class ListeningEnginePort;
class QuranAudioService;

struct TafsirVoiceEntry
{
    QString id;
    QString name;
    // How much of the voice is on the device, or that it streams.
    QString onDeviceLine;
    bool operator==(const TafsirVoiceEntry&) const = default;
};

class TafsirVoicesSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual QList<TafsirVoiceEntry> voices() const = 0;
    virtual QString selectedVoiceId() const = 0;
    // The book the current voice reads.
    virtual QString book() const { return {}; }
    virtual void select(const QString& voiceId) = 0;
    // The voice's own page.
    virtual void open(const QString& voiceId) = 0;

signals:
    void changed();
};

// The registered tafsir audio controller's voices: none until a catalogue is loaded.
class RegistryTafsirVoices final : public TafsirVoicesSource
{
    Q_OBJECT

public:
    explicit RegistryTafsirVoices(QObject* parent = nullptr);
    QList<TafsirVoiceEntry> voices() const override;
    QString selectedVoiceId() const override;
    QString book() const override;
    void select(const QString& voiceId) override;
    void open(const QString& voiceId) override;
};

class TafsirVoicesSectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY voicesChanged)
    // {id, name, line, selected, playing}.
    Q_PROPERTY(QVariantList voices READ voices NOTIFY voicesChanged)
    Q_PROPERTY(QString book READ book NOTIFY voicesChanged)

public:
    explicit TafsirVoicesSectionModel(QObject* parent = nullptr);
    ~TafsirVoicesSectionModel() override;

    // Tests: their voices and engine (not owned).
    void useSource(TafsirVoicesSource& source, ListeningEnginePort& engine);

    bool shown() const { return !m_voices.isEmpty(); }
    QVariantList voices() const { return m_voices; }
    QString book() const { return m_book; }

    Q_INVOKABLE void select(const QString& voiceId);
    Q_INVOKABLE void open(const QString& voiceId);

signals:
    void voicesChanged();

private:
    void connectSource();
    void rebuild();

    std::unique_ptr<TafsirVoicesSource> m_ownSource;
    std::unique_ptr<ListeningEnginePort> m_ownEngine;
    TafsirVoicesSource* m_source = nullptr;
    ListeningEnginePort* m_engine = nullptr;
    QPointer<QuranAudioService> m_service;
    QList<QMetaObject::Connection> m_connections;
    QVariantList m_voices;
    QString m_book;
};

} // namespace sq
