#pragma once

// The reader following the recitation: on every playback state it notes whether audio is
// active (playing or buffering: the bars' auto-hide waits meanwhile), turns to the page of a
// newly recited ayah, notes that ayah's region for the bars' recitation rule and offers the
// long-ayah hint; loading and paused keep the followed ayah, idle, completed and error forget
// it and bring back bars the recitation hid. Nothing is followed while a recitation step is in
// flight (the step follows its own ayah). The page turns unless the highlight setting is off,
// a newer ayah arrived meanwhile, the user opened a tray since following began (a tray already
// open is closed before the jump), auto-scroll runs, one of the ayah's pages is in view, or the
// reader was moved away from the previous ayah. UI thread only.

#include "core/async/co_future.h"
#include "core/kit/toast_queue.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "features/quran/reader/recitation_follow_state.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include <functional>
#include <optional>

namespace sq {

class ReaderBarsControl;
class ReaderRecitationAudio;

class ReaderRecitationFollower : public QObject
{
    Q_OBJECT

public:
    static constexpr int kNextAyahIcon = 0xF051;
    static constexpr int kLongAyahHintMs = 4800;

    // Every port may be empty: an empty flag counts as false (mounted and the highlight
    // setting as true), an empty action does nothing.
    struct Ports
    {
        std::function<bool()> mounted;
        // "reader_audio_ayah_highlight".
        std::function<bool()> highlightSetting;
        std::function<QFuture<std::optional<LibyanAyahRegion>>(int surah, int ayah)> ayahRegion;
        // A page tray, the spread's or the window's is open; the trays opened so far.
        std::function<bool()> anyTrayOpen;
        std::function<int()> trayOpenings;
        std::function<bool()> autoScrolling;
        std::function<int()> currentPage;
        std::function<bool()> spread;
        std::function<void()> closeTrays;
        std::function<void(int page)> jumpToPage;
        std::function<void(const ToastRequest&)> toast;
    };

    // `follow` is shared with the tray's recitation steps; `bars` are the screen's.
    ReaderRecitationFollower(ReaderRecitationAudio& audio, RecitationFollowState& follow, ReaderBarsControl& bars,
                             Ports ports, QObject* parent = nullptr);
    ~ReaderRecitationFollower() override;

    // Listens to the engine's playback from now on, and takes its state at once.
    void start();
    // The listener, on every playback state.
    void followRecitation();

    bool audioActive() const { return m_audioActive; }
    // The recited ayah's region once it was looked up (none while unknown).
    const std::optional<LibyanAyahRegion>& recitedRegion() const { return m_recitedRegion; }
    // The ayah's pages: its own page and the page of each of its parts.
    static QSet<int> pagesOf(const LibyanAyahRegion& region);

    QFuture<void> turnToRecitedAyah(int surah, int ayah, std::optional<QSet<int>> previousPages);
    QFuture<void> noteRecitedAyah(int surah, int ayah);

private:
    bool mounted() const { return !m_ports.mounted || m_ports.mounted(); }
    bool flag(const std::function<bool()>& f) const { return f && f(); }
    QFuture<std::optional<LibyanAyahRegion>> regionOf(int surah, int ayah) const;
    CoFuture<void> turnBody(int surah, int ayah, std::optional<QSet<int>> previousPages);
    CoFuture<void> noteBody(int surah, int ayah);

    ReaderRecitationAudio& m_audio;
    RecitationFollowState& m_follow;
    ReaderBarsControl& m_bars;
    Ports m_ports;
    bool m_audioActive = false;
    std::optional<LibyanAyahRegion> m_recitedRegion;
    CoLifetime m_life;
};

} // namespace sq
