#pragma once

// The sayings views alone in a window (SQ_GALLERY=sayings in test mode): SQ_GALLERY_STATE
// "idle" (the default), "progress:<p>", "preparing" or "failed" shows the download panel in
// that state over a pack that stands still; "list" downloads the pack from the content service
// (the sample server in a run) and shows the sections of SQ_GALLERY_AYAH (12:4 by default).
// SQ_GALLERY_PALETTE=dark the dark chrome.

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SayingsGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "idle", "progress", "preparing", "failed" or "list".
    Q_PROPERTY(QString state READ state CONSTANT)
    Q_PROPERTY(double progress READ progress CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY readyChanged)
    Q_PROPERTY(bool sample READ sample NOTIFY readyChanged)

public:
    explicit SayingsGallery(QObject* parent = nullptr);

    static void prepare();

    QString state() const { return m_state; }
    double progress() const { return m_progress; }
    bool ready() const { return m_ready; }
    QVariantList sections() const { return m_sections; }
    bool sample() const { return m_sample; }

    Q_INVOKABLE void load();

signals:
    void readyChanged();

private:
    QString m_state;
    double m_progress = -1;
    bool m_ready = false;
    QVariantList m_sections;
    bool m_sample = false;
};

} // namespace sq
