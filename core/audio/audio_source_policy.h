#pragma once

// Which sources a player may open, and how: an https stream (plain http only to this
// machine) or a file under one of our stores. Each opening carries the protocols its
// demuxer may use, chosen by the source, so a redirect cannot move to plain http, to a local
// file or to another protocol. Pure.

#include "core/audio/audio_player.h"

#include <QtCore/QStringList>

namespace sq {

// The code of AudioPlayerException for a refused source.
inline constexpr int kAudioSourceRefused = -100;
// The code for a local file that does not exist.
inline constexpr int kAudioSourceMissing = -101;

struct AudioOpenPlan
{
    QString target;    // what the back end is given
    QString protocols; // the protocol whitelist, comma-separated
};

// The folders local files may come from: the recitation and tafsir stores.
QStringList standardAudioFileRoots();

// Raises AudioPlayerException (kAudioSourceRefused or kAudioSourceMissing) for anything
// else.
AudioOpenPlan planAudioOpen(const AudioSource& source, const QStringList& fileRoots);

bool isLoopbackHost(const QString& host);

} // namespace sq
