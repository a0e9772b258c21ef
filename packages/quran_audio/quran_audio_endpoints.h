#pragma once

#include <QtCore/QUrl>

namespace sq {

// The hosts the recitation engine talks to, as the wiring resolved them (defaults, or the
// overrides the environment gave).
struct QuranAudioEndpoints
{
    QUrl audioServer;         // the maker's audio service: catalogue, published timings
    QUrl wordTimingServer;    // the maker's word-timing service
    QUrl publicRecitationApi; // the public recitation service: catalogue, timings, recordings

    // A path under a host.
    static QUrl at(QUrl base, const QString& path)
    {
        base.setPath(path);
        return base;
    }
};

} // namespace sq
