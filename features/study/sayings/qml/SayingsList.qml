import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// An ayah's sayings: one SayingSectionView per section, 12 apart, then the source line (the
// pack's own: the sample says it is one) and the removal of the pack from the device, which
// asks first. `pack` is the sayings pack as QML sees it ({sample, remove(done)}); the card
// around the list scrolls it.
Column {
    id: list
    property var sections: []
    property var pack: null
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1

    // The dialog's answer; a pack that refuses (a download runs) leaves the card as it is.
    function confirmRemove() {
        return Kit.showConfirmRemove(list, "يُحذف من الجهاز، ويمكن تنزيله مرة أخرى من هذه البطاقة.",
                                     "حذف التفسير بالمأثور؟").then(yes => {
            if (yes && list.pack)
                list.pack.remove()
            return yes
        })
    }

    objectName: "sayingsList"
    topPadding: 8
    bottomPadding: 12

    Column {
        width: list.width
        spacing: 12
        Repeater {
        model: list.sections
        SayingSectionView {
            required property var modelData
            required property int index
            objectName: "sayingSection-" + index
            x: 14
            width: list.width - 28
            section: modelData
            accent: list.accent
            textColor: list.textColor
            mutedColor: list.mutedColor
            textScale: list.textScale
        }
        }
    }
    Column {
        x: 14
        width: list.width - 28
        topPadding: 6
        Text {
            objectName: "sayingsSource"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 10 // 9.5, whole
            color: Qt.alpha(list.mutedColor, 0.6)
            text: SayingsViews.sourceLine(!!list.pack && list.pack.sample === true)
        }
        Text {
            objectName: "sayingsRemove"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 6
            bottomPadding: 6
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: list.mutedColor
            text: "حذف الكتاب من الجهاز"
            Accessible.role: Accessible.Button
            Accessible.name: text
            TapHandler { onTapped: list.confirmRemove() }
        }
    }
}
