import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio

// The set-up sheet's tafsir audio section, while `section` (ListeningTafsirSection) is shown:
// "التفسير المسموع", a row per voice (its photo, name and subtitle, a check mark for the
// selected one, else a chevron; a tap opens the voice's screen) and the two listening switches.
Column {
    id: view
    property var section: null
    property real headingSize: 15
    visible: !!section && section.shown
    width: parent ? parent.width : 320
    spacing: 10

    ListeningSectionHeading { size: view.headingSize; text: "التفسير المسموع" }
    ListeningCard {
        Column {
            width: parent.width
            Repeater {
                model: view.section ? view.section.rows : []
                delegate: Item {
                    required property var modelData
                    objectName: "tafsirVoiceRow"
                    width: parent.width
                    height: 58
                    TafsirVoicePhoto {
                        id: photo
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        voiceId: modelData.id
                        diameter: 36
                    }
                    Column {
                        anchors.right: photo.left
                        anchors.rightMargin: 10
                        anchors.left: mark.right
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignRight
                            text: modelData.name
                            textFormat: Text.PlainText
                            color: AppColors.textPrimary
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            elide: Text.ElideLeft
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignRight
                            text: modelData.subtitle
                            textFormat: Text.PlainText
                            color: AppColors.textSecondary
                            font.pixelSize: 12
                        }
                    }
                    FaIcon {
                        id: mark
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: modelData.selected ? Fa.check : Fa.chevronLeft
                        size: 13
                        color: modelData.selected ? AppColors.accent : AppColors.textSecondary
                    }
                    ListeningHairline { anchors.bottom: parent.bottom }
                    MouseArea { anchors.fill: parent; onClicked: view.section.openVoice(modelData.id) }
                }
            }
            ListeningOptionTile {
                objectName: "tafsirWithRecitationRow"
                title: "تلاوة الآيات قبل تفسيرها"
                subtitle: view.section ? view.section.withRecitationSubtitle : ""
                value: !!view.section && view.section.withRecitation
                onChanged: (on) => view.section.setWithRecitation(on)
            }
            ListeningOptionTile {
                objectName: "tafsirContinueRow"
                title: "متابعة التفسير إلى آخر السورة"
                subtitle: "بعد المقطع تُقرأ المقاطع التالية. ومع «متابعة التلاوة إلى السورة التالية» يُكمل إلى ما بعدها."
                value: !!view.section && view.section.continues
                onChanged: (on) => view.section.setContinues(on)
            }
        }
    }
}
