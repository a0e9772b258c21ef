import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.TafsirAudio

// The tray's tafsir side for its surah and ayah: the voice row ("تغيير الصوت" opens the
// picker), the main button between the two steps (steps only while this surah's tafsir is
// held; not mirrored), the progress row (bar, phase chip, ayahs, clock), the options' head
// with the folded summary and the options (what is heard, the speed with settings, the end of
// the passage, the surah's download line); 260 ms. The tray passes its card's colours and
// hears `stepAyah`. Zero size without a controller. The rules are TafsirListenPanelState's.
Item {
    id: panel
    property int surah: 0
    property int ayah: 0
    // The listening card's colours.
    property color inkText: AppColors.textPrimary
    property color inkSecondary: AppColors.textSecondary
    property color inkAccent: AppColors.accent
    property bool inkDark: AppColors.isDark
    readonly property alias state: listen
    readonly property var player: listen.player
    readonly property color playTop: Qt.hsla(AppColors.accentFill.hslHue, AppColors.accentFill.hslSaturation,
                                             Math.min(1, AppColors.accentFill.hslLightness + 0.06), AppColors.accentFill.a)
    signal stepAyah(int direction)

    function tint(alpha) { return Qt.rgba(inkAccent.r, inkAccent.g, inkAccent.b, alpha) }

    implicitWidth: 360
    implicitHeight: listen.hasController ? column.implicitHeight : 0
    visible: listen.hasController
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    TafsirListenPanelState {
        id: listen
        surah: panel.surah
        ayah: panel.ayah
        onStepRequested: direction => panel.stepAyah(direction)
    }

    Column {
        id: column
        width: parent.width
        spacing: 12

        // The voice row: the photo, the name over the book it reads, "تغيير الصوت".
        Row {
            width: parent.width
            height: 40
            layoutDirection: Qt.RightToLeft
            spacing: 10
            // Kept as one image: its drawn art's gradient shapes are painted again on every
            // frame that touches the card otherwise, a position report's among them.
            TafsirVoicePhoto {
                objectName: "tafsirPanelVoicePhoto"
                anchors.verticalCenter: parent.verticalCenter
                voiceId: listen.voiceId
                diameter: 34
                layer.enabled: true
                layer.smooth: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 34 - 20 - changeVoice.width
                Text {
                    objectName: "tafsirPanelVoiceName"
                    width: parent.width
                    text: listen.voiceName
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideLeft
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                    font.weight: 800
                    color: panel.inkText
                }
                Text {
                    objectName: "tafsirPanelVoiceBook"
                    visible: text !== ""
                    width: parent.width
                    text: listen.voiceBook
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideLeft
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                    color: panel.inkSecondary
                }
            }
            Rectangle {
                id: changeVoice
                objectName: "tafsirPanelChangeVoice"
                anchors.verticalCenter: parent.verticalCenter
                width: changeText.implicitWidth + 24
                height: 30
                radius: 20
                color: panel.tint(0.1)
                border.width: 1
                border.color: panel.tint(0.3)
                Accessible.role: Accessible.Button
                Accessible.name: "تغيير الصوت"
                Accessible.onPressAction: TafsirListening.showVoicePicker(panel)
                Text {
                    id: changeText
                    anchors.centerIn: parent
                    text: "تغيير الصوت"
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: 700
                    color: panel.inkAccent
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: TafsirListening.showVoicePicker(panel)
                }
            }
        }

        // The main button between the steps: previous on the right, next on the left.
        Row {
            width: parent.width
            height: 58
            layoutDirection: Qt.RightToLeft
            spacing: 10
            TafsirListenStepButton {
                objectName: "tafsirPanelPrevious"
                visible: panel.player.stepsShown === true
                glyph: 0xF051
                caption: "السابقة"
                spoken: "الآية السابقة"
                enabledStep: panel.player.previousEnabled === true
                ink: panel.inkText
                accent: panel.inkAccent
                onTapped: listen.step(-1)
            }
            Rectangle {
                id: mainButton
                objectName: "tafsirPanelMain"
                width: parent.width - (panel.player.stepsShown ? 2 * 60 : 0)
                height: 56
                radius: 18
                gradient: Gradient {
                    GradientStop { position: 0; color: panel.playTop }
                    GradientStop { position: 1; color: AppColors.accentFill }
                }
                Accessible.role: Accessible.Button
                Accessible.name: panel.player.spoken || ""
                Accessible.onPressAction: listen.tapMain(panel)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: listen.tapMain(panel)
                }
                Row {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 24)
                    layoutDirection: Qt.RightToLeft
                    spacing: 10
                    BusyIndicator {
                        objectName: "tafsirPanelSpinner"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: panel.player.spinner === true
                        running: visible
                        width: 20
                        height: 20
                    }
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: panel.player.spinner !== true
                        glyph: panel.player.glyph || 0xF04B
                        size: 18
                        color: AppColors.onAccentFill
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            objectName: "tafsirPanelTitle"
                            anchors.right: parent.right
                            text: panel.player.title || ""
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 15
                            font.weight: 900
                            color: AppColors.onAccentFill
                        }
                        Text {
                            objectName: "tafsirPanelLine"
                            visible: text !== ""
                            anchors.right: parent.right
                            text: panel.player.line || ""
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 11
                            color: Qt.rgba(AppColors.onAccentFill.r, AppColors.onAccentFill.g, AppColors.onAccentFill.b, 0.78)
                        }
                    }
                }
            }
            TafsirListenStepButton {
                objectName: "tafsirPanelNext"
                visible: panel.player.stepsShown === true
                glyph: 0xF048
                caption: "التالية"
                spoken: "الآية التالية"
                enabledStep: panel.player.nextEnabled === true
                ink: panel.inkText
                accent: panel.inkAccent
                onTapped: listen.step(1)
            }
        }

        // The progress: the bar while a duration is known, then the phase, the ayahs, the clock.
        Item {
            objectName: "tafsirPanelProgress"
            width: parent.width
            height: panel.player.progressShown === true ? progress.implicitHeight : 0
            clip: true
            visible: height > 0
            Behavior on height { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            Column {
                id: progress
                width: parent.width
                spacing: 6
                Rectangle {
                    objectName: "tafsirPanelBar"
                    visible: panel.player.fractionDefined === true
                    width: parent.width
                    height: 3
                    radius: 1.5
                    color: panel.tint(0.16)
                    Rectangle {
                        anchors.right: parent.right
                        width: parent.width * listen.fraction
                        height: parent.height
                        radius: 1.5
                        color: panel.inkAccent
                    }
                }
                Row {
                    width: parent.width
                    height: 22
                    layoutDirection: Qt.RightToLeft
                    spacing: 8
                    TafsirPhaseChip {
                        id: phaseChip
                        objectName: "tafsirPanelPhase"
                        anchors.verticalCenter: parent.verticalCenter
                        phase: panel.player.phase || "opening"
                    }
                    Text {
                        objectName: "tafsirPanelAyahs"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - phaseChip.width - (clock.visible ? clock.implicitWidth + 8 : 0) - 8
                        text: panel.player.ayahsLabel || ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideLeft
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 11
                        font.weight: 700
                        color: panel.inkText
                    }
                    Text {
                        id: clock
                        objectName: "tafsirPanelClock"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: panel.player.fractionDefined === true
                        // Left to right: the position, then the duration.
                        text: "\u200E" + listen.clock
                        font.pixelSize: 11
                        color: panel.inkSecondary
                        LayoutMirroring.enabled: false
                    }
                }
            }
        }

        // The options' head: sliders, "خيارات الاستماع", the summary while folded, the chevron.
        Item {
            objectName: "tafsirPanelOptionsHead"
            width: parent.width
            height: 32
            Accessible.role: Accessible.Button
            Accessible.name: "خيارات الاستماع"
            Accessible.checkable: true
            Accessible.checked: listen.expanded
            Accessible.onPressAction: listen.toggleExpanded()
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: listen.toggleExpanded()
            }
            Row {
                anchors.fill: parent
                layoutDirection: Qt.RightToLeft
                spacing: 8
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF1DE
                    size: 13
                    color: panel.inkAccent
                }
                Text {
                    id: optionsTitle
                    anchors.verticalCenter: parent.verticalCenter
                    text: "خيارات الاستماع"
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                    font.weight: 700
                    color: panel.inkText
                }
                Text {
                    objectName: "tafsirPanelSummary"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - optionsTitle.implicitWidth - 13 - 14 - 24
                    opacity: listen.expanded ? 0 : 1
                    text: listen.summary
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                    color: panel.inkSecondary
                    Behavior on opacity { NumberAnimation { duration: 220 } }
                }
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF078
                    size: 11
                    color: panel.inkSecondary
                    rotation: listen.expanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 220 } }
                }
            }
        }

        // The options, folding over 260 ms.
        Item {
            objectName: "tafsirPanelOptions"
            width: parent.width
            height: listen.expanded ? options.implicitHeight : 0
            clip: true
            visible: height > 0
            Behavior on height { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            Column {
                id: options
                width: parent.width
                spacing: 8
                TafsirListenHeading { text: "ماذا يُسمع؟"; color: panel.inkText }
                TafsirListenChips {
                    width: parent.width
                    options: [{ value: false, label: "الآيات ثم تفسيرها" }, { value: true, label: "التفسير وحده" }]
                    current: listen.tafsirOnly
                    spokenPrefix: "يُسمع"
                    ink: panel.inkText; accent: panel.inkAccent; dark: panel.inkDark
                    onPicked: value => listen.pickTafsirOnly(value)
                }
                Text {
                    width: parent.width
                    text: listen.versesLine
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                    color: panel.inkSecondary
                }
                TafsirListenHeading { visible: listen.speedShown; text: "سرعة القارئ"; color: panel.inkText }
                TafsirListenChips {
                    objectName: "tafsirPanelSpeedChips"
                    visible: listen.speedShown
                    width: parent.width
                    options: listen.speedChips
                    current: listen.speed
                    spokenPrefix: "سرعة القراءة"
                    ink: panel.inkText; accent: panel.inkAccent; dark: panel.inkDark
                    onPicked: value => listen.pickSpeed(value)
                }
                TafsirListenHeading { text: "وعند آخر المقطع؟"; color: panel.inkText }
                TafsirListenChips {
                    width: parent.width
                    options: [{ value: false, label: "يتوقف" }, { value: true, label: "يُكمل السورة" }]
                    current: listen.continueOn
                    spokenPrefix: "عند آخر المقطع"
                    ink: panel.inkText; accent: panel.inkAccent; dark: panel.inkDark
                    onPicked: value => listen.pickContinue(value)
                }
                // The surah's download line, and "كل السور" to the voice's page.
                Row {
                    objectName: "tafsirPanelDownload"
                    width: parent.width
                    height: Math.max(36, downloadText.implicitHeight + 12)
                    layoutDirection: Qt.RightToLeft
                    spacing: 8
                    Item {
                        objectName: "tafsirPanelDownloadTap"
                        width: parent.width - allSurahs.width - 8
                        height: parent.height
                        Accessible.role: Accessible.Button
                        Accessible.name: listen.download.spoken || ""
                        Accessible.onPressAction: listen.tapDownload()
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: listen.tapDownload()
                        }
                        Row {
                            anchors.fill: parent
                            layoutDirection: Qt.RightToLeft
                            spacing: 8
                            FaIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: listen.download.glyph || 0xF019
                                regular: listen.download.regularGlyph === true
                                size: 14
                                color: panel.inkAccent
                            }
                            Text {
                                id: downloadText
                                objectName: "tafsirPanelDownloadText"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 14 - 8 - (ring.visible ? 28 : 0)
                                text: listen.download.text || ""
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideLeft
                                horizontalAlignment: Text.AlignRight
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 12
                                color: panel.inkText
                            }
                            ReciterProgressRing {
                                id: ring
                                objectName: "tafsirPanelDownloadRing"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: listen.download.ring === true
                                value: listen.download.progress || 0
                                indeterminate: listen.download.indeterminate === true
                            }
                        }
                    }
                    Text {
                        id: allSurahs
                        objectName: "tafsirPanelAllSurahs"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "كل السور"
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                        font.weight: 700
                        color: panel.inkAccent
                        Accessible.role: Accessible.Link
                        Accessible.name: "كل تنزيلات " + listen.voiceName
                        Accessible.onPressAction: listen.openVoicePage()
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -8
                            cursorShape: Qt.PointingHandCursor
                            onClicked: listen.openVoicePage()
                        }
                    }
                }
            }
        }
    }
}
