import QtQuick
import Qirfa.Badges
import Qirfa.Theme

// The "جديد" pill while the badge store calls the feature new; nothing (a zero box) otherwise.
Item {
    id: badge
    property string featureKey
    property color fillColor: "black"
    property color textColor: "white"

    readonly property bool showing: NewBadges.revision >= 0 && featureKey !== "" && NewBadges.isNew(featureKey)
    implicitWidth: showing ? pill.width : 0
    implicitHeight: showing ? pill.height : 0
    visible: showing

    Component.onCompleted: {
        NewBadges.requestLoad()
        if (showing)
            NewBadges.noteShown(featureKey)
    }
    onShowingChanged: if (showing) NewBadges.noteShown(featureKey)

    Accessible.role: Accessible.StaticText
    Accessible.name: "جديد"

    Rectangle {
        id: pill
        width: label.implicitWidth + 14
        height: label.height + 3
        radius: height / 2
        color: badge.fillColor
        Text {
            id: label
            anchors.centerIn: parent
            // One line of 1.35 × the size, whatever the font's own ascent and descent.
            height: Math.round(font.pixelSize * 1.35)
            verticalAlignment: Text.AlignVCenter
            text: "جديد"
            textFormat: Text.PlainText
            color: badge.textColor
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            font.weight: 800
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1.35
            maximumLineCount: 1
            Accessible.ignored: true
        }
    }
}
