import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.Study

// The full-screen card reader a tray card opens: the top bar (the card's glyph, title and
// subtitle; text size, copy, share), the ayah as printed (its typed text until the printed
// words are at hand), then the card's sections, each in its own direction, as selectable
// text at 18 × the shared study-text scale. Copy takes the bodies; share the ayah and the
// bodies, anchored at the screen.
Rectangle {
    id: screen
    property string title
    property int surah: 1
    property int ayah: 1
    property int icon: 0
    property string ayahText
    property string subtitle
    property var sections: []
    readonly property alias readerState: st
    readonly property alias textScale: studyScale
    readonly property int firstSections: 4
    property bool restShown: false
    function showRest() { screen.restShown = true }

    objectName: "AyahCardReaderScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AyahCardReaderState {
        id: st
        sections: screen.sections
        ayahText: screen.ayahText
    }
    StudyScreenScale { id: studyScale }
    Connections {
        target: screen.Window.window
        enabled: !screen.restShown
        // Not in the frame's own signal: the rest waits for the event loop, after the frame.
        function onFrameSwapped() { Qt.callLater(screen.showRest) }
    }
    StudyTextActions {
        id: actions
        onToast: (text, icon) => AppToast.show(screen, text, { icon: 0xF0C5, iconRegular: true })
    }

    StudyReaderTopBar {
        id: bar
        anchors.top: parent.top
        anchors.topMargin: 6
        width: parent.width
        screenScale: studyScale
        glyph: screen.icon
        title: screen.title
        subtitle: screen.subtitle
        shareActive: !actions.sharing
        onCopyRequested: actions.copy(st.plainText)
        onShareRequested: actions.share(st.shareText, screen.title, screen)
    }

    Rectangle {
        id: ayahPanel
        objectName: "cardReaderAyah"
        anchors.top: bar.bottom
        anchors.topMargin: 6
        x: 16
        width: parent.width - 32
        height: printed.height + 20
        radius: 14
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
        PrintedAyah {
            id: printed
            objectName: "cardReaderPrintedAyah"
            x: 14
            y: 10
            width: parent.width - 28
            height: implicitHeight
            surah: screen.surah
            ayah: screen.ayah
            fallbackText: screen.ayahText
            fallback: typedAyah
            size: 33
            alignment: 1
            color: AppColors.textPrimary
            dark: AppColors.isDark
        }
        Component {
            id: typedAyah
            Text {
                objectName: "cardReaderTypedAyah"
                text: screen.ayahText
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                LayoutMirroring.enabled: false
                font: AppTextStyles.quranText(19).font
                lineHeight: 1.9
                color: AppColors.textPrimary
            }
        }
    }

    Rectangle {
        id: panel
        anchors.top: ayahPanel.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 16
        width: parent.width - 32
        radius: 16
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
        clip: true

        Flickable {
            id: list
            objectName: "cardReaderSections"
            anchors.fill: parent
            contentHeight: column.implicitHeight + 18 + 24
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            // The first sections come with the screen's first frame, the rest right after it:
            // a reader of twenty long sections opens as fast as one of four.
            Column {
                id: column
                x: 18
                y: 18
                width: list.width - 36
                Repeater {
                    model: st.shown.slice(0, screen.firstSections)
                    CardReaderSection {
                        required property var modelData
                        required property int index
                        width: column.width
                        section: modelData
                        divided: index > 0
                        textScale: studyScale.current
                    }
                }
                Loader {
                    active: screen.restShown && st.shown.length > screen.firstSections
                    width: column.width
                    sourceComponent: Column {
                        Repeater {
                            model: st.shown.slice(screen.firstSections)
                            CardReaderSection {
                                required property var modelData
                                width: column.width
                                section: modelData
                                divided: true
                                textScale: studyScale.current
                            }
                        }
                    }
                }
            }
        }
    }
}
