import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.QuranAudio

// The console's recovery panel: reconnection with its attempt and wait, the offer to go on
// from the resume point, and the now-playing item.
Column {
    id: root

    required property AudioRecoveryPanel panel

    spacing: 8

    Timer {
        interval: 500
        repeat: true
        running: root.panel.reconnecting
        onTriggered: root.panel.refresh()
    }
    Rectangle {
        width: parent.width
        height: 1
        color: AppColors.border
    }
    Text {
        width: parent.width
        text: "الاستئناف"
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.bodyLarge.font.family
        font.pixelSize: 16
        font.weight: 600
    }
    Text {
        objectName: "reconnectingLine"
        width: parent.width
        visible: root.panel.reconnecting
        text: "reconnecting · المحاولة " + root.panel.attempt + " من 6"
              + (root.panel.waitSeconds >= 0 ? " · بعد " + root.panel.waitSeconds + " ث" : " · جارية")
        textFormat: Text.PlainText
        color: AppTheme.current.error
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 14
    }
    Row {
        spacing: 8
        visible: root.panel.hasOffer
        Text {
            objectName: "offerLine"
            anchors.verticalCenter: parent.verticalCenter
            text: "متابعة الاستماع: " + root.panel.offerText
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTheme.current.bodyMedium.font.family
            font.pixelSize: 14
        }
        Button { objectName: "resumeOfferButton"; text: "استئناف"; onClicked: root.panel.resume() }
    }
    Text {
        width: parent.width
        text: "يُسمع الآن: " + (root.panel.mediaTitle || "–")
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 14
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: "الصورة: " + (root.panel.artFile || "–")
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: AppColors.textSecondary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 12
    }
}
