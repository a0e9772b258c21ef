import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.QuranAudio
import "PlaylistIcons.js" as Icons

// The add-to-playlist sheet for one surah of one voice: the header, the item's line, the
// new-playlist row, then one row per playlist marked when it holds the item ("لا قوائم بعد"
// without any). Rebuilt on every change of the store.
Flickable {
    id: body
    objectName: "addToPlaylistBody"
    property alias reciterId: add.reciterId
    property alias surah: add.surah
    property alias model: add
    readonly property var guard: ({ alive: true })
    Component.onDestruction: guard.alive = false

    contentWidth: width
    contentHeight: column.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AddToPlaylistModel {
        id: add
        onToast: (text, icon) => AppToast.show(body, text, { icon: Icons.glyph(icon) })
    }

    function createWith() {
        const guard = body.guard
        PlaylistSheets.promptPlaylistName(body, "قائمة جديدة").then((name) => {
            if (name === null || name === undefined || !guard.alive)
                return
            add.createWith(name)
        })
    }

    Column {
        id: column
        width: body.width
        spacing: 10

        AppSheetHeader {
            width: parent.width
            title: "أضف إلى قائمة"
            closeAction: function () { Kit.close(body) }
        }
        RowLayout {
            objectName: "addItemLine"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0
            readonly property bool tafsir: add.surahLabel.startsWith("تفسير ")
            InlineSurahName {
                Layout.alignment: Qt.AlignBaseline
                visible: !parent.tafsir
                number: Math.max(1, add.surah)
                size: 14
                color: ReciterPalette.muted
            }
            Text {
                Layout.alignment: Qt.AlignBaseline
                text: (parent.tafsir ? add.surahLabel : "") + " · " + add.reciterLabel
                textFormat: Text.PlainText
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
            }
        }
        Column {
            x: 16
            width: parent.width - 32
            spacing: 8

            Rectangle {
                objectName: "newPlaylistRow"
                width: parent.width
                height: 50
                radius: 14
                color: KitRules.opacity(AppColors.accent, 0.12)
                Accessible.role: Accessible.Button
                Accessible.name: "قائمة جديدة"
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Icons.glyph("plus")
                        size: 14
                        color: AppColors.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "قائمة جديدة"
                        textFormat: Text.PlainText
                        color: AppColors.accent
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 14
                        font.weight: 800
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: body.createWith()
                }
            }
            Repeater {
                model: add.rows
                delegate: PlaylistPickRow {
                    required property var modelData
                    required property int index
                    objectName: "pickRow" + index
                    width: parent.width
                    entry: modelData
                    tapAction: () => add.toggle(modelData.id)
                }
            }
            Text {
                visible: add.empty
                width: parent.width
                topPadding: 20
                horizontalAlignment: Text.AlignHCenter
                text: "لا قوائم بعد"
                textFormat: Text.PlainText
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
            }
        }
    }
}
