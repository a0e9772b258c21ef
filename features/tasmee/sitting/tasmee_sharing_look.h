#pragma once

// The colours the recitation engine draws what it shares with: the root view attaches the
// look on every build, and where an engine exists (kHasRecitationEngine) the look follows the
// chrome. This platform has none, so attaching does nothing; a platform with an engine only
// flips the flag.

#include "core/theme/mushaf_chrome.h"

#include <QtCore/QObject>
#include <QtGui/QColor>

#include <optional>

namespace sq {

struct TajweedSharingLook
{
    QColor accent;
    QColor surface;
    QColor textPrimary;
    QColor textSecondary;
    bool dark = false;
    double textSize = 19;

    // The size is the same for every look: the colours and the dark flag decide.
    bool operator==(const TajweedSharingLook& other) const
    {
        return accent == other.accent && surface == other.surface && textPrimary == other.textPrimary
            && textSecondary == other.textSecondary && dark == other.dark;
    }
};

enum class TajweedModelStatus { unknown };

struct TajweedModelState
{
    TajweedModelStatus status = TajweedModelStatus::unknown;
    int first = 0;
    int second = 0;
};

struct TajweedChunkMessage
{
    QByteArray payload;
};

struct TajweedTakeEvent
{
    QString kind;
};

// The recognition engine's face, created on first use: its model's state and the two streams
// a sitting listens to. Nothing here feeds them.
class TajweedEngine : public QObject
{
    Q_OBJECT

public:
    static TajweedEngine& instance();

    const TajweedModelState& state() const { return m_state; }
    const std::optional<TajweedSharingLook>& look() const { return m_look; }
    void setLook(const TajweedSharingLook& look);

signals:
    void stateChanged();
    void chunk(const sq::TajweedChunkMessage& message);
    void take(const sq::TajweedTakeEvent& event);

private:
    using QObject::QObject;

    TajweedModelState m_state;
    std::optional<TajweedSharingLook> m_look;
};

class TasmeeSharingLook
{
public:
    TasmeeSharingLook() = delete;

    static void attach();
    static bool attached();
    static TajweedSharingLook lookOf(const MushafChrome& chrome);
};

} // namespace sq
