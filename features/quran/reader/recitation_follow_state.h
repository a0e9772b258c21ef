#pragma once

// How the reader follows the recitation: the recited ayah it last followed and the pages
// that ayah occupies, the tray-opening count at which following began (a tray opened after
// it stops the reader from following), whether that baseline is taken again at the next
// tray opening, and the recitation steps in flight (playback changes are not followed while
// one runs). Shared by the tray's recitation steps and the screen's recitation follower.

#include <QtCore/QSet>

#include <optional>

namespace sq {

struct RecitationFollowState
{
    std::optional<int> followedSurah;
    std::optional<int> followedAyah;
    std::optional<QSet<int>> followedPages;
    // The screen's tray openings when following began or was last rebased.
    int followTrayGeneration = 0;
    bool rebaselineFollow = false;
    int recitationSteps = 0;

    // A fresh start: the next recited ayah is followed anew.
    void forgetFollowed()
    {
        followedSurah.reset();
        followedAyah.reset();
        followedPages.reset();
    }
    // A tray opened (the screen's openings now `trayGeneration`): a pending rebase is taken.
    void noteTrayOpening(int trayGeneration)
    {
        if (rebaselineFollow) {
            rebaselineFollow = false;
            followTrayGeneration = trayGeneration;
        }
    }
    bool followsAyah(int surah, int ayah) const { return followedSurah == surah && followedAyah == ayah; }
};

} // namespace sq
