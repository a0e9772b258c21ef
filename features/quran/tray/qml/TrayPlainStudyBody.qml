import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Quran.Study.Kit

// The body of a study card that has no card of its own yet: the common loading state while
// its sections load, the common empty state with the tool's icon when they hold nothing for
// the ayah, and a line that the content is still to come when they hold something no card
// shows yet. Moved only by the card's own sections.
Column {
    id: standIn
    required property TrayCardKit kit
    // The tool ({tool, name, label, glyph, …}) and the sections it reads.
    property var tool: null
    property TrayCardSections sections: null
    // The name of the still-to-come line (the tests find it by it).
    property string lineName: "trayStudyEmpty"
    // "loading", "empty" or "data".
    readonly property string shows: {
        if (!sections)
            return "data"
        sections.revision
        return sections.loading ? "loading" : sections.empty ? "empty" : "data"
    }

    StudyCardLoading {
        visible: standIn.shows === "loading"
        width: parent.width
        height: visible ? 96 : 0
    }
    StudyCardEmpty {
        visible: standIn.shows === "empty"
        width: parent.width
        icon: standIn.tool && standIn.tool.glyph !== undefined ? standIn.tool.glyph : -1
        message: "لا يوجد لهذه الآية"
        textScale: standIn.kit.overlay ? standIn.kit.overlay.textScale : 1
    }
    Text {
        objectName: standIn.lineName
        visible: standIn.shows === "data"
        width: parent.width
        topPadding: 24
        bottomPadding: 28
        leftPadding: 16
        rightPadding: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "لا يتوفر هذا المحتوى لهذه الآية بعد."
        textFormat: Text.PlainText
        font.family: "ThmanyahSans"
        font.pixelSize: Math.round(13 * (standIn.kit.overlay ? standIn.kit.overlay.textScale : 1))
        color: standIn.kit.secondaryText
    }
}
