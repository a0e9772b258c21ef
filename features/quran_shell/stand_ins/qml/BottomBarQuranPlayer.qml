import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// Stand-in for the reader's transport bar: plain buttons for its four commands (an ayah back
// and on, the current surah, the downloads and the reader settings).
Row {
    id: player

    signal stepRequested(int ayahs)
    signal playRequested()
    signal downloadsRequested()
    signal settingsRequested()

    layoutDirection: Qt.RightToLeft
    spacing: 6
    height: 34

    PlainButton { glyph: 0xF051; name: "الآية السابقة"; onClicked: player.stepRequested(-1) }
    PlainButton { glyph: 0xF04B; name: "تشغيل السورة"; onClicked: player.playRequested() }
    PlainButton { glyph: 0xF048; name: "الآية التالية"; onClicked: player.stepRequested(1) }
    PlainButton { glyph: 0xF019; name: "التنزيلات"; onClicked: player.downloadsRequested() }
    PlainButton { glyph: 0xF013; name: "إعدادات القارئ"; onClicked: player.settingsRequested() }

    component PlainButton: Rectangle {
        id: button
        property int glyph: 0
        property string name: ""
        signal clicked()
        width: (player.width - 4 * player.spacing) / 5
        height: player.height
        radius: 8
        color: mouse.containsMouse ? AppColors.inkWash(0.1) : AppColors.inkWash(0.05)
        Accessible.role: Accessible.Button
        Accessible.name: name
        FaIcon { anchors.centerIn: parent; glyph: button.glyph; size: 13; color: AppColors.textPrimary }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
