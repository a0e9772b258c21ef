import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit

// The body of a tool's card in a host without the study room's cards: the common loading
// state while its sections load and the common empty state with the tool's icon when they
// hold nothing for the ayah; nothing when they hold something (no card here shows it).
// Moved only by the card's own sections.
Column {
    id: plain
    required property TrayCardKit kit
    // The tool ({tool, name, label, glyph, …}) and the sections it reads.
    property var tool: null
    property TrayCardSections sections: null
    // "loading", "empty" or "data".
    readonly property string shows: {
        if (!sections)
            return "data"
        sections.revision
        return sections.loading ? "loading" : sections.empty ? "empty" : "data"
    }

    StudyCardLoading {
        visible: plain.shows === "loading"
        width: parent.width
        height: visible ? 96 : 0
    }
    StudyCardEmpty {
        visible: plain.shows === "empty"
        width: parent.width
        icon: plain.tool && plain.tool.glyph !== undefined ? plain.tool.glyph : -1
        message: "لا يوجد لهذه الآية"
        textScale: plain.kit.overlay ? plain.kit.overlay.textScale : 1
    }
}
