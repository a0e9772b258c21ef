import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The counts of a voice's downloads as a wrapping line of pills, 6 apart (the order and which
// show are ReciterDetailState.statPills').
Flow {
    id: stats
    property var pills: []
    spacing: 6

    Repeater {
        model: stats.pills
        delegate: ReciterStatPill {
            required property var modelData
            label: modelData.label
            count: modelData.count
            tone: modelData.tone === "green" ? ReciterPalette.green
                : modelData.tone === "red" ? ReciterPalette.red
                : modelData.tone === "accent" ? AppColors.accent
                : ReciterPalette.muted
        }
    }
}
