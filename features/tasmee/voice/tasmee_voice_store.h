#pragma once

// The sittings' voice files: one raw PCM file a sitting ("<id>.pcm", 16-bit mono at 16000 Hz)
// in the cache folder's "tasmee/voice", and the WAV copy of one clip that a player opens. Ids
// come from the history database, so only ids that are plain file names inside the folder
// name a file at all.

#include "data/tasmee_history/tasmee_history_records.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace sq {

class TasmeeVoiceStore
{
public:
    static constexpr int kWavHeaderBytes = 44;

    // Over `folder`; empty: the cache folder's "tasmee/voice".
    explicit TasmeeVoiceStore(QString folder = {});

    // The folder, created with its parents when missing (on every access).
    QString folder() const;
    // "<id>.pcm" in the folder; none for an id that is not a safe file name or would lead
    // outside the folder.
    std::optional<QString> fileFor(const QString& sittingId) const;
    // Deletes the sitting's file; nothing for an unsafe id or a missing file.
    void discard(const QString& sittingId) const;
    // Deletes every file in the folder, going on past failures: the paths it could not delete.
    QStringList discardAll() const;
    // Writes the clip's bytes (cut to what the file holds) as a WAV file at `scratchName` in
    // the folder and answers its path; none when the clip or the file gives nothing.
    std::optional<QString> wavFor(const QString& sittingId, const TasmeeVoiceClip& clip, const QString& scratchName) const;

    // The write chain: steps run one after another, in the order scheduled; a failing step is
    // logged and the chain goes on. flush() finishes after every step scheduled before it.
    void schedule(std::function<void()> step);
    QFuture<void> flush();

private:
    QString m_folder;
    QFuture<void> m_chain;
};

// The 44-byte header of 16-bit mono PCM at 16000 Hz for `dataBytes` of samples.
QByteArray tasmeeWavHeader(quint32 dataBytes);

} // namespace sq
