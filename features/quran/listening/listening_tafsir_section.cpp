#include "features/quran/listening/listening_tafsir_section.h"

#include "core/registry/service_registry.h"
#include "core/stand_ins/audio_controllers.h"

#include <QtCore/QVariantMap>

namespace sq {

bool RegistryListeningTafsir::shown() const
{
    const auto* controller = ServiceRegistry::global().tryFind<TafsirAudioController>();
    return controller && controller->offersVoices();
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
    m_tafsir.setTafsirOnly(!on);
    emit changed();
}

void ListeningTafsirSection::setContinues(bool on)
{
    m_tafsir.setContinue(on);
    emit changed();
}

} // namespace sq
