#pragma once

// The audio console's cache panel: every surah of a voice as the local audio cache holds it
// (its health, bytes and file, and a partial download's announced total), and the voice
// folder's usage. One worker pass judges all 114 surahs.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlEngine>

#include <memory>

namespace sq {

class LocalQuranAudioCacheStore;

class AudioCachePanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the audio console's")
    // One row per surah 1..114: "surah", "health" ("valid", "partial", "corrupt", "missing",
    // "downloading", or "unreadable"), "bytes", "path" (empty when missing), "expectedTotal"
    // (0 when unknown), "resumable".
    Q_PROPERTY(QVariantList surahs READ surahs NOTIFY cacheChanged)
    // "voice", "root", "folderBytes", "recordings", and the count of each health by its name;
    // "error" when there is no store or the voice's folder cannot be named.
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY cacheChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY cacheChanged)

public:
    explicit AudioCachePanel(QObject* parent = nullptr);
    ~AudioCachePanel() override;

    // Without one, the panel finds the registered store at its first load.
    void setStore(LocalQuranAudioCacheStore* store);

    QVariantList surahs() const { return m_surahs; }
    QVariantMap summary() const { return m_summary; }
    bool loading() const { return m_loading; }

    // Judges every surah of the voice again.
    Q_INVOKABLE void load(const QString& id);
    Q_INVOKABLE void reload() { load(m_id); }

signals:
    void cacheChanged();
    // Each load's end, for tests.
    void loaded();

private:
    LocalQuranAudioCacheStore* m_store = nullptr;
    bool m_looked = false;
    QString m_id;
    QVariantList m_surahs;
    QVariantMap m_summary;
    bool m_loading = false;
    quint64 m_generation = 0;
};

} // namespace sq
