import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Qirfa.AppSupport

// The bottom of the chat, from top to bottom: the video row while a picked video is checked,
// the strip of drafts, and the main row (attach; the field, a glass panel at least 44 high that
// grows to six lines and then scrolls, Enter making a new line, or the recording row while
// recording; the main button: stop while recording, send while there is something to send,
// else the microphone). The composer's state decides; this binds.
Item {
    id: composer
    property QtObject chat: null
    property QtObject style: null
    property QtObject chrome: null
    property alias text: field.text
    property alias field: field
    readonly property alias drafts: composerState
    // The screen's: open a sheet of a component, close the sheet around an item, show a notice.
    property var openSheet: null
    property var closeSheet: null
    property var showNotice: null
    // Picks files: function(media, done) calling done with the chosen addresses; the file
    // dialog when none is given.
    property var pickFiles: null

    readonly property int mainCase: (composerState.drafts, composerState.recording,
                                     composerState.mainButton(field.text))
    readonly property bool sendEnabled: (composerState.drafts, chat ? chat.sending : false, composerState.examining,
                                         composerState.canSend(field.text))
    readonly property bool hasContent: mainCase === SupportComposerState.Send

    objectName: "support-composer"
    implicitHeight: column.height + 16

    SupportComposerState {
        id: composerState
        chat: composer.chat
        onNotice: (text) => { if (typeof composer.showNotice === "function") composer.showNotice(text) }
        onSent: field.text = ""
    }

    function sendNow() {
        composerState.send(field.text)
    }
    function pressMain() {
        if (mainCase === SupportComposerState.Stop)
            composerState.stopRecording()
        else if (mainCase === SupportComposerState.Send)
            sendNow()
        else
            composerState.startRecording()
    }
    function openAttach() {
        if (typeof openSheet === "function")
            openSheet(attachSheet)
    }
    function pick(media) {
        const done = (files) => composerState.attachFiles(files)
        if (typeof pickFiles === "function") {
            pickFiles(media, done)
            return
        }
        dialog.media = media
        dialog.open()
    }
    function close() {
        composerState.close()
    }

    FileDialog {
        id: dialog
        property bool media: false
        objectName: "support-file-dialog"
        title: media ? "صورة أو فيديو من المعرض" : "ملف أو مقطع صوتي"
        fileMode: FileDialog.OpenFiles
        nameFilters: media ? ["صور وفيديو (*.jpg *.jpeg *.png *.heic *.heif *.webp *.gif *.mp4 *.mov *.m4v *.webm *.3gp *.mkv)"]
                           : ["كل الملفات (*)"]
        onAccepted: composerState.attachFiles(selectedFiles)
    }

    Component {
        id: attachSheet
        Column {
            id: sheetBody
            objectName: "support-attach-sheet"
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            topPadding: 12
            bottomPadding: 16
            Repeater {
                model: [
                    { name: "support-attach-media", glyph: SupportGlyph.Gallery, label: "صورة أو فيديو من المعرض", media: true },
                    { name: "support-attach-files", glyph: SupportGlyph.File, label: "ملف أو مقطع صوتي", media: false }
                ]
                delegate: Item {
                    id: choice
                    required property var modelData
                    objectName: modelData.name
                    width: sheetBody.width
                    height: 56
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    SupportIcon {
                        id: choiceIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 24
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        glyph: choice.modelData.glyph
                        color: composer.style.accent
                    }
                    Text {
                        anchors.left: choiceIcon.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: choice.modelData.label
                        textFormat: Text.PlainText
                        color: composer.style.text
                        font.family: composer.style.fontFamily
                        font.pixelSize: 16
                    }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: {
                            const media = choice.modelData.media
                            if (typeof composer.closeSheet === "function")
                                composer.closeSheet(choice)
                            composer.pick(media)
                        }
                    }
                }
            }
        }
    }

    Column {
        id: column
        x: 12
        y: 8
        width: composer.width - 24
        spacing: 8

        // The video being checked.
        Item {
            objectName: "support-video-row"
            visible: composerState.examining
            width: column.width
            height: visible ? 44 : 0
            SupportGlass {
                anchors.fill: parent
                chrome: composer.chrome
                style: composer.style
                radius: 22
            }
            SupportRing {
                id: ring
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                progress: composerState.examiningProgress
                color: composer.style.accent
                track: composer.style.border
            }
            Text {
                anchors.left: ring.right
                anchors.leftMargin: 10
                anchors.right: cancelVideo.left
                anchors.verticalCenter: parent.verticalCenter
                text: composerState.examiningText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: composer.style.text
                font.family: composer.style.fontFamily
                font.pixelSize: 14
            }
            SupportTextButton {
                id: cancelVideo
                objectName: "support-video-cancel"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                style: composer.style
                text: "إلغاء"
                enabled: !composerState.cancelRequested
                onActivated: composerState.cancelExamination()
            }
        }

        // The drafts, in the order they were added.
        Item {
            objectName: "support-drafts"
            visible: composerState.drafts.length > 0
            width: column.width
            height: visible ? 68 : 0
            SupportGlass {
                anchors.fill: parent
                chrome: composer.chrome
                style: composer.style
                radius: 18
            }
            ListView {
                id: strip
                anchors.fill: parent
                anchors.margins: 8
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: composerState.drafts
                delegate: SupportDraftChip {
                    required property var modelData
                    required property int index
                    style: composer.style
                    entry: modelData
                    onRemoveRequested: composerState.removeDraft(index)
                }
            }
        }

        Row {
            id: row
            width: column.width
            spacing: 8

            SupportButton {
                id: attachButton
                objectName: "support-attach"
                y: fieldArea.height - height
                chrome: composer.chrome
                style: composer.style
                glyph: SupportGlyph.Attach
                tooltip: "إرفاق"
                action: composerState.recording ? null : composer.openAttach
            }

            Item {
                id: fieldArea
                objectName: "support-field-area"
                width: row.width - mainButton.width - attachButton.width - 2 * row.spacing
                height: composerState.recording ? 44 : Math.max(44, Math.min(field.implicitHeight, field.sixLines) + 4)
                SupportGlass {
                    anchors.fill: parent
                    chrome: composer.chrome
                    style: composer.style
                    radius: 22
                }
                ScrollView {
                    id: scroll
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    anchors.topMargin: 2
                    anchors.bottomMargin: 2
                    visible: !composerState.recording
                    clip: true
                    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                    TextArea {
                        id: field
                        objectName: "support-field"
                        readonly property real sixLines: 6 * fontMetrics.height + topPadding + bottomPadding
                        placeholderText: "اكتب رسالتك…"
                        placeholderTextColor: composer.style.subtle
                        color: composer.style.text
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        horizontalAlignment: TextEdit.AlignRight
                        font.family: composer.style.fontFamily
                        font.pixelSize: Math.round(composer.style.bodySize)
                        background: null
                        topPadding: 10
                        bottomPadding: 10
                        leftPadding: 0
                        rightPadding: 0
                        focus: false
                        FontMetrics { id: fontMetrics; font: field.font }
                    }
                }
                // While recording: a red dot, the time so far and the cancel.
                Item {
                    objectName: "support-recording-row"
                    anchors.fill: parent
                    visible: composerState.recording
                    Rectangle {
                        id: dot
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 5
                        color: "#c62828"
                    }
                    Text {
                        objectName: "support-recording-text"
                        anchors.left: dot.right
                        anchors.leftMargin: 10
                        anchors.right: cancelRecording.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: composerState.recordingText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: composer.style.text
                        font.family: composer.style.fontFamily
                        font.pixelSize: 15
                    }
                    SupportTextButton {
                        id: cancelRecording
                        objectName: "support-recording-cancel"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        style: composer.style
                        text: "إلغاء"
                        onActivated: composerState.cancelRecording()
                    }
                }
            }

            SupportButton {
                id: mainButton
                objectName: composer.mainCase === SupportComposerState.Stop ? "support-stop"
                          : composer.mainCase === SupportComposerState.Send ? "support-send" : "support-mic"
                y: fieldArea.height - height
                chrome: composer.chrome
                style: composer.style
                glyph: composer.mainCase === SupportComposerState.Stop ? SupportGlyph.Stop
                     : composer.mainCase === SupportComposerState.Send ? SupportGlyph.Send : SupportGlyph.Mic
                tooltip: composer.mainCase === SupportComposerState.Stop ? "إنهاء التسجيل"
                       : composer.mainCase === SupportComposerState.Send ? "إرسال" : "رسالة صوتية"
                prominent: composer.mainCase !== SupportComposerState.Mic
                action: composer.mainCase !== SupportComposerState.Send || composer.sendEnabled ? composer.pressMain : null
            }
        }
    }
}
