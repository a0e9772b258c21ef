import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Tasmee

// A spot's sheet: the surah and ayah, the headline (a dot in the alert colour when raised,
// " · مُحقَّق" when verified, "في n جلسات" past one sitting), the voice pill when the clip is
// offered, the ayah with its flagged words (21, every row) or "تعذّر قراءة نص الآية", the
// alignment note when no flag has a place, and "افتح الآية في المصحف" (closes, then opens).
Column {
    id: sheet
    // A spot as TasmeeHistoryState's spotReady gives it.
    property var spot: ({})
    property var player: null
    readonly property alias words: words
    readonly property color alert: TasmeeMarkColours.alert
    signal openAyah()

    width: parent ? parent.width : 360
    padding: 16
    spacing: 12
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TasmeeSpotWords {
        id: words
        surah: sheet.spot.surah || 0
        ayah: sheet.spot.ayah || 0
    }

    AppSheetHeader {
        width: sheet.width - 32
        title: Numerals.format(sheet.spot.title || "")
        closeAction: () => Kit.close(sheet)
    }
    Row {
        width: sheet.width - 32
        spacing: 8
        Rectangle {
            objectName: "tasmeeSpotDot"
            visible: sheet.spot.raised === true
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: sheet.alert
        }
        Text {
            objectName: "tasmeeSpotHeadline"
            anchors.verticalCenter: parent.verticalCenter
            text: (sheet.spot.headline || "") + (sheet.spot.verified ? " · مُحقَّق" : "")
            color: sheet.spot.raised ? sheet.alert : AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "tasmeeSpotOccasions"
            visible: (sheet.spot.occasions || 0) > 1
            anchors.verticalCenter: parent.verticalCenter
            text: Numerals.format("في " + (sheet.spot.occasions || 0) + " جلسات")
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
    }
    // At the start side.
    Item {
        visible: sheet.spot.offered === true
        width: sheet.width - 32
        height: voice.height
        TasmeeVoiceButton {
            id: voice
            objectName: "tasmeeSpotVoice"
            anchors.left: parent.left
            compact: false
            player: sheet.player
            sittingId: sheet.spot.sittingId || ""
            clipKey: sheet.spot.clipKey || ""
            clipStart: sheet.spot.clipStart || 0
            clipLength: sheet.spot.clipLength || 0
            color: sheet.alert
        }
    }
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !words.read
        running: visible
    }
    Text {
        objectName: "tasmeeSpotUnread"
        visible: words.read && words.words.length === 0
        width: sheet.width - 32
        text: "تعذّر قراءة نص الآية"
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
    }
    Rectangle {
        visible: words.read && words.words.length > 0
        width: sheet.width - 32
        height: marked.height + 24
        radius: 14
        color: AppColors.card
        TasmeeMarkedAyah {
            id: marked
            objectName: "tasmeeSpotAyah"
            x: 12
            y: 12
            width: parent.width - 24
            surah: sheet.spot.surah || 0
            ayah: sheet.spot.ayah || 0
            words: parent.visible ? words.words : []
            flaggedWords: sheet.spot.flagged || []
            missedWords: sheet.spot.missed || []
            colour: sheet.alert
            size: 21
        }
    }
    Text {
        objectName: "tasmeeSpotNoPlace"
        visible: words.read && words.words.length > 0 && (sheet.spot.flagged || []).length > 0 && !marked.hasPlaces
        width: sheet.width - 32
        wrapMode: Text.WordWrap
        text: "موضع الملاحظة في هذه الآية غير محدَّد — لا محاذاة موثوقة لكلماتها"
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }
    Rectangle {
        id: openButton
        objectName: "tasmeeSpotOpen"
        width: sheet.width - 32
        height: 46
        radius: 14
        color: Qt.alpha(AppColors.accent, openPress.pressed ? 0.22 : 0.14)
        Accessible.role: Accessible.Button
        Accessible.name: "افتح الآية في المصحف"
        Accessible.onPressAction: open()
        function open() {
            sheet.openAyah()
            Kit.close(sheet)
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF518
                size: 14
                color: AppColors.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "افتح الآية في المصحف"
                color: AppColors.accent
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        MouseArea {
            id: openPress
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: openButton.open()
        }
    }
}
