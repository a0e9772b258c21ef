/*
 * Feeds the sheet's tafsir section from the tafsir audio controller. The adapter looks the
 * controller up on each call and keeps no pointer, so the controller may come or go between calls;
 * without it, reads give a default and switches do nothing. The section turns the voices into rows
 * for QML and, after passing a switch on, emits changed so that the views read the value back
 * instead of assuming it.
 */
#include "features/quran/listening/listening_tafsir_section.h"

#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"

#include <QtCore/QVariantMap>

namespace sq {

bool RegistryListeningTafsir::shown() const
{
    return tafsirAudioIfShown() != nullptr;
}

QList<ListeningTafsirVoice> RegistryListeningTafsir::voices() const
{
    QList<ListeningTafsirVoice> voices;
    if (const TafsirAudioController* controller = tafsirAudioIfShown()) {
        for (const TafsirVoice& voice : controller->audio().catalog().voices)
            voices << ListeningTafsirVoice{voice.id, voice.name};
    }
    return voices;
}

QString RegistryListeningTafsir::selectedVoiceId() const
{
    const TafsirAudioController* controller = tafsirAudioIfShown();
    return controller ? controller->audio().voiceId() : QString();
}

QString RegistryListeningTafsir::versesRiwayah() const
{
    const TafsirAudioController* controller = tafsirAudioIfShown();
    return controller ? controller->audio().currentVoice().versesRiwayah : QString();
}

bool RegistryListeningTafsir::withRecitation() const
{
    const TafsirAudioController* controller = tafsirAudioIfShown();
    // Without a controller the answer is true, and so is that of continues(); with one, recitation
    // is on only in the withRecitation mode.
    return !controller || controller->audio().mode() == TafsirListenMode::withRecitation;
}

bool RegistryListeningTafsir::continues() const
{
    const TafsirAudioController* controller = tafsirAudioIfShown();
    return !controller || controller->audio().continueOn();
}

void RegistryListeningTafsir::setTafsirOnly(bool on)
{
    if (TafsirAudioController* controller = tafsirAudioIfShown())
        controller->setTafsirOnly(on);
}

void RegistryListeningTafsir::setContinue(bool on)
{
    if (TafsirAudioController* controller = tafsirAudioIfShown())
        controller->setContinue(on);
}

void ListeningTafsirSection::openVoice(const QString& id)
{
    // The signal goes out before the page is opened, so directly connected listeners run first.
    emit voiceScreenRequested(id);
    openTafsirVoicePage(id);
}

ListeningTafsirSection::ListeningTafsirSection(ListeningTafsirAudio& tafsir, QObject* parent)
    : QObject(parent)
    , m_tafsir(tafsir)
{
}

// Without voices there is no current voice to describe: the section stays away.
bool ListeningTafsirSection::shown() const
{
    return m_tafsir.shown() && !m_tafsir.voices().isEmpty();
}

QVariantList ListeningTafsirSection::rows() const
{
    QVariantList rows;
    if (!shown())
        return rows;
    // Read once, so all rows compare with the same id; when it matches no voice, no row is marked.
    const QString selected = m_tafsir.selectedVoiceId();
    for (const ListeningTafsirVoice& voice : m_tafsir.voices()) {
        const bool isSelected = voice.id == selected;
        rows << QVariantMap{{QStringLiteral("id"), voice.id},
                            {QStringLiteral("name"), voice.name},
                            {QStringLiteral("subtitle"), isSelected ? QStringLiteral("الصوت المختار · تنزيلاته وسوره")
                                                                    : QStringLiteral("تنزيلاته وسوره")},
                            {QStringLiteral("selected"), isSelected}};
    }
    return rows;
}

QString ListeningTafsirSection::withRecitationSubtitle() const
{
    return QStringLiteral("كما سُجّل الكتاب: الآيات برواية ") + m_tafsir.versesRiwayah()
        + QStringLiteral(" ثم تفسيرها. أوقفه لتسمع التفسير وحده.");
}

void ListeningTafsirSection::setWithRecitation(bool on)
{
    // The port speaks in the opposite sense: recitation on means tafsir-only off, so true is
    // passed as false.
    m_tafsir.setTafsirOnly(!on);
    // Emitted even when the port did nothing, as with no controller; a bound switch then returns
    // to the value read back.
    emit changed();
}

void ListeningTafsirSection::setContinues(bool on)
{
    m_tafsir.setContinue(on);
    emit changed();
}

} // namespace sq
