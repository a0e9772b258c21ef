import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Listening
import Qirfa.Numerals
import Qirfa.QuranAudio
import Qirfa.PrintLabels

// The listening set-up sheet's body: the handle and title, the current surah's panel, and
// (once the surahs are loaded) the command centre: the segment card, the reciter, the
// recitation options, the speed and the start. Given the reader controller, the download
// controller and the reader's play action, it opens its own session over them (`host`);
// `setup` (its ListeningSetupState) and `panel` may be handed in instead, as the test screens do.
Rectangle {
    id: sheet
    objectName: "audio-downloads-sheet"
    property var controller: null
    property var downloadController: null
    // Called with a surah number: the panel's play.
    property var playAction: null
    property var setup: host.state
    property var panel: host.panel
    // The tafsir audio section (ListeningTafsirSection), shown only while it answers so.
    property var tafsir: host.tafsir
    // The window's size (not the sheet's own): wider than tall and not a tablet gives the
    // shorter texts.
    property size windowSize: Qt.size(sheet.Window.width, sheet.Window.height)
    readonly property bool compactLandscape: AppBreakpoints.isCompactLandscape(windowSize.width, windowSize.height)
    signal panelPrimaryPressed()
    signal panelActionPressed()
    signal pickSurahRequested()
    signal pickSegmentRequested()
    signal pickReciterRequested()
    signal reciterDownloadsRequested()

    readonly property var modeLabels: ["آيات", "ثمن", "حزب", "جزء"]
    readonly property var speedValues: [0.75, 1.0, 1.25, 1.5, 1.75, 2.0]
    readonly property real headingSize: compactLandscape ? 13 : 15
    // The content is capped and centred on a wide window, as the reader's sheets are.
    readonly property real contentWidth: Math.min(width - 32, 760)

    color: AppColors.background
    // Laid out right to left by hand: the modal route around it mirrors its content, which
    // would turn every row back to front, so the whole sheet takes no mirroring.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    ListeningSetupHost {
        id: host
        controller: sheet.controller
        downloadController: sheet.downloadController
        onPlayRequested: (surah) => { if (sheet.playAction) sheet.playAction(surah) }
    }
    ListeningSheetPickers {
        id: pickers
        sheet: sheet
        setup: sheet.setup
        host: host
    }
    onPanelPrimaryPressed: if (host.state) host.pressPrimary()
    onPanelActionPressed: {
        if (!host.state)
            return
        if (sheet.panel.action !== "remove") {
            host.pressAction()
            return
        }
        Kit.showConfirmDeleteDownload(sheet, sheet.panel.surahLabel).then(ok => { if (ok && host.state) host.pressAction() })
    }
    onPickSurahRequested: pickers.pickSurah()
    onPickSegmentRequested: pickers.pickSegment()
    onPickReciterRequested: pickers.pickReciter()
    onReciterDownloadsRequested: pickers.openReciterDownloads()

    // The state's toasts are shown over the sheet, its texts as they are.
    function toastGlyph(name) { return name === "repeat" ? Fa.rotateLeft : name === "speaker" ? Fa.headphones : Fa.circleInfo }
    Connections {
        target: sheet.setup
        function onToast(message, icon) { AppToast.show(sheet, message, { icon: sheet.toastGlyph(icon) }) }
        // A start that went through closes the sheet.
        function onCloseRequested() { Kit.close(sheet, true) }
    }

    Column {
        id: top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: sheet.contentWidth
        spacing: sheet.compactLandscape ? 4 : 8
        topPadding: 8
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 5; radius: 2.5; color: AppColors.border }
        Text {
            objectName: "sheetTitle"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: "التلاوة والتنزيلات"
            color: AppColors.textPrimary
            font.pixelSize: sheet.compactLandscape ? 17 : 21
            font.weight: Font.Black
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: "استمع الآن، واحفظ السور للاستماع دون اتصال."
            color: AppColors.textSecondary
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: sheet.compactLandscape ? 2 : 4
            elide: Text.ElideRight
        }
        CurrentSurahAudioPanel {
            width: parent.width
            model: sheet.panel
            compactLandscape: sheet.compactLandscape
            onPrimaryPressed: sheet.panelPrimaryPressed()
            onActionPressed: sheet.panelActionPressed()
        }
        Rectangle { width: parent.width; height: 1; color: AppColors.border }
    }

    Text {
        objectName: "loadingText"
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: !sheet.setup || !sheet.setup.surahsLoaded
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "جاري تحميل الفهرس"
        color: AppColors.textSecondary
        font.pixelSize: 14
    }

    Flickable {
        id: list
        objectName: "commandCentre"
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: sheet.setup && sheet.setup.surahsLoaded
        clip: true
        contentHeight: centre.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: centre
            x: (list.width - width) / 2
            width: sheet.contentWidth
            spacing: 10
            topPadding: 10
            readonly property var s: sheet.setup

            ListeningSectionHeading { size: sheet.headingSize; text: "حدد المقطع" }
            QirfaAdaptiveSegmentedControl {
                width: parent.width
                labels: sheet.modeLabels
                selectedIndex: centre.s ? centre.s.segmentMode : 0
                onActivated: (index) => centre.s.setSegmentModeIndex(index)
            }
            ListeningCard {
                Column {
                    width: parent.width
                    Row {
                        width: parent.width
                        // The Quran's face runs taller than the plain one: room for both lines.
                        height: Math.max(52, headerColumn.implicitHeight + 12)
                        layoutDirection: Qt.RightToLeft
                        Text {
                            width: 70
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignRight
                            text: centre.s && centre.s.segmentMode === 0 ? "السورة" : "المقطع"
                            color: AppColors.textSecondary
                            font.pixelSize: 13
                        }
                        Column {
                            id: headerColumn
                            width: parent.width - 100
                            anchors.verticalCenter: parent.verticalCenter
                            // The surah's printed name in the ayahs mode; a segment's opening
                            // words in the Quran's face, or the mode's placeholder in the plain one.
                            Item {
                                objectName: "segmentSurahGlyph"
                                visible: !!centre.s && centre.s.segmentMode === 0
                                width: parent.width
                                height: visible ? 30 : 0
                                SurahNameGlyph {
                                    anchors.fill: parent
                                    number: centre.s ? centre.s.surahNum : 1
                                    size: 18
                                    lineHeightFactor: 1.5
                                    color: AppColors.textPrimary
                                    // The start edge of this right-to-left column.
                                    alignment: Qt.AlignLeft
                                    fallbackFont.family: AppTheme.current.font.family
                                    fallbackFont.pixelSize: 17
                                    Accessible.name: centre.s ? centre.s.surahName(centre.s.surahNum) : ""
                                }
                            }
                            Text {
                                objectName: "segmentNameText"
                                readonly property bool named: !!centre.s && centre.s.segmentName.length > 0
                                visible: !!centre.s && centre.s.segmentMode !== 0
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                textFormat: Text.PlainText
                                text: !centre.s || centre.s.segmentMode === 0 ? ""
                                    : (named ? centre.s.segmentName : ["", "اختر الثمن", "اختر الحزب", "اختر الجزء"][centre.s.segmentMode])
                                color: AppColors.textPrimary
                                font.family: named ? AppTextStyles.quranText(17, 700).font.family : AppTheme.current.font.family
                                font.pixelSize: 17
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                visible: !!centre.s && centre.s.segmentMode !== 0 && centre.s.segmentLabel.length > 0
                                horizontalAlignment: Text.AlignLeft
                                text: centre.s ? centre.s.segmentLabel : ""
                                color: AppColors.textSecondary
                                font.pixelSize: 12
                            }
                        }
                        FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: Fa.chevronLeft; size: 13; color: AppColors.textSecondary }
                    }
                    ListeningHairline {}
                    Text {
                        objectName: "summary"
                        width: parent.width
                        visible: !!centre.s && centre.s.segmentMode !== 0
                        horizontalAlignment: Text.AlignRight
                        text: centre.s ? centre.s.summary : ""
                        color: AppColors.textSecondary
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                        topPadding: 6
                        bottomPadding: 6
                    }
                    ListeningAyahStepper { setup: centre.s; label: "من آية"; start: true }
                    ListeningHairline {}
                    ListeningAyahStepper { setup: centre.s; label: "إلى آية"; start: false }
                    Text {
                        width: parent.width
                        visible: !!centre.s && centre.s.surahAyahCount > 1
                        horizontalAlignment: Text.AlignRight
                        text: centre.s ? "السورة تحتوي على " + Numerals.format(String(centre.s.surahAyahCount)) + " آية" : ""
                        color: AppColors.textSecondary
                        font.pixelSize: 12
                        topPadding: 4
                        bottomPadding: 6
                    }
                    Item {
                        objectName: "pageRepeatRow"
                        width: parent.width
                        height: visible ? Math.max(56, pageRepeatText.implicitHeight + 16) : 0
                        visible: !!centre.s && centre.s.segmentMode === 0 && centre.s.pageOffered && centre.s.selectedAyahTimed
                        ListeningHairline { anchors.top: parent.top }
                        FaIcon {
                            id: pageRepeatIcon
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: 0xF363 // repeat
                            size: 15
                            color: AppColors.accent
                        }
                        Column {
                            id: pageRepeatText
                            anchors.right: pageRepeatIcon.left
                            anchors.rightMargin: 10
                            anchors.left: parent.left
                            anchors.leftMargin: 28
                            anchors.verticalCenter: parent.verticalCenter
                            Row {
                                anchors.right: parent.right
                                layoutDirection: Qt.RightToLeft
                                spacing: 6
                                Text {
                                    objectName: "pageRepeatTitle"
                                    text: centre.s ? "كرر الصفحة " + Numerals.format(String(centre.s.page)) : ""
                                    textFormat: Text.PlainText
                                    color: AppColors.textPrimary
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                }
                                NewTag {
                                    objectName: "pageRepeatNew"
                                    anchors.verticalCenter: parent.verticalCenter
                                    feature: "reader.pageRepeat"
                                }
                            }
                            Text {
                                width: parent.width
                                text: centre.s ? centre.s.pageRepeatSubtitle : ""
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignRight
                                color: AppColors.textSecondary
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideLeft
                            }
                        }
                        FaIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: centre.s && centre.s.pageRepeatChosen ? Fa.check : Fa.chevronLeft
                            size: 13
                            color: AppColors.accent
                        }
                        MouseArea { anchors.fill: parent; onClicked: centre.s.repeatPage() }
                    }
                }
                MouseArea {
                    // The header row opens the pickers.
                    x: 0; y: 0; width: parent.width; height: 52
                    onClicked: centre.s.segmentMode === 0 ? sheet.pickSurahRequested() : sheet.pickSegmentRequested()
                }
            }

            ListeningSectionHeading { size: sheet.headingSize; text: "القارئ" }
            ListeningCard {
                Column {
                    width: parent.width
                    Item {
                        objectName: "reciterRow"
                        width: parent.width
                        height: 66
                        ReciterAvatar {
                            id: avatar
                            objectName: "reciterAvatar"
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            voiceId: centre.s ? centre.s.voiceId : ""
                            name: centre.s ? centre.s.voiceName : ""
                            imageUrl: centre.s ? centre.s.voiceImageUrl : ""
                        }
                        Column {
                            anchors.right: avatar.left
                            anchors.rightMargin: 10
                            anchors.left: parent.left
                            anchors.leftMargin: 24
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignRight
                                text: centre.s ? centre.s.voiceName : ""
                                textFormat: Text.PlainText
                                color: AppColors.textPrimary
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                elide: Text.ElideLeft
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignRight
                                text: centre.s ? centre.s.voiceSubtitle : ""
                                textFormat: Text.PlainText
                                color: AppColors.textSecondary
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                            }
                        }
                        FaIcon { anchors.left: parent.left; anchors.leftMargin: 4; anchors.verticalCenter: parent.verticalCenter; glyph: Fa.chevronLeft; size: 13; color: AppColors.textSecondary }
                        MouseArea { anchors.fill: parent; onClicked: sheet.pickReciterRequested() }
                    }
                    ListeningHairline {}
                    Item {
                        objectName: "manageDownloadsRow"
                        width: parent.width
                        height: 44
                        FaIcon {
                            id: manageIcon
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: 0xF019 // download
                            size: 14
                            color: AppColors.accent
                        }
                        Text {
                            anchors.right: manageIcon.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: "إدارة تنزيلات هذا القارئ"
                            color: AppColors.accent
                            font.pixelSize: 13
                            font.weight: Font.Bold
                        }
                        MouseArea { anchors.fill: parent; onClicked: sheet.reciterDownloadsRequested() }
                    }
                }
            }

            ListeningSectionHeading { size: sheet.headingSize; text: "خيارات التلاوة" }
            ListeningOptionsCard { setup: centre.s }

            ListeningSectionHeading { size: sheet.headingSize; text: "سرعة التلاوة" }
            QirfaAdaptiveSegmentedControl {
                width: parent.width
                // Speeds stay in Western digits.
                objectName: "speedSelector"
                labels: sheet.speedValues.map(speed => ListeningSheetLabels.speed(speed))
                selectedIndex: centre.s ? Math.max(0, sheet.speedValues.indexOf(centre.s.speed)) : 1
                onActivated: (index) => {
                    ListeningSheetLabels.selectionClick()
                    centre.s.setSpeed(sheet.speedValues[index])
                }
            }

            ListeningTafsirSectionView {
                objectName: "tafsirSection"
                section: sheet.tafsir
                headingSize: sheet.headingSize
            }

            DownloadSheetActionButton {
                objectName: "startButton"
                width: parent.width
                prominent: true
                glyph: Fa.play
                label: "ابدأ التلاوة بهذه الإعدادات"
                action: function() { centre.s.start() }
            }
        }
    }
}
