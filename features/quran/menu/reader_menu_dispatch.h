#pragma once

#include <QtCore/QString>

#include <optional>

namespace sq {

// What one menu command does (the reader handles "overview" and "tafsir_under_ayahs" itself).
struct ReaderMenuEffect
{
    enum class Kind {
        // `target` names one of the reader's operations: "reciteHere", "openSearch",
        // "openAudioDownloads".
        Operation,
        // `target` names a screen (StudyScreens); `withJump` and `withReload` say which of the
        // reader's operations it is given; `slide` asks for the horizontal slide.
        Screen,
        // `target` names a `BrowseFeature`.
        Browse,
        Exam,
        VocabRound,
        // `target` names the support action: "help", "share", "about", "support".
        Support,
    };
    Kind kind = Kind::Operation;
    QString target;
    bool withJump = false;
    bool withReload = false;
    bool slide = false;

    friend bool operator==(const ReaderMenuEffect&, const ReaderMenuEffect&) = default;
};

// The command's effect; none for an id that is no command (the submenus, the reader's own
// two, anything unknown).
std::optional<ReaderMenuEffect> readerMenuEffectFor(const QString& id);

} // namespace sq
