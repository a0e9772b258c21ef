import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books

// The endowment books: the head (back, the books' icon, the title and the subtitle on at most
// two lines), then nine rows — a card per book of the catalogue, the heading of the books on
// the mushaf's writing, and the printed book's card with its own download and opening. Right
// to left in a centred lane of at most 1080 on the chrome's background; nothing is loaded.
Rectangle {
    id: screen
    // Given by the study screens to every screen they open; not used here.
    property string title
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property real laneWidth: Math.min(width, 1080)
    readonly property ListView list: rows

    objectName: "AwqafBooksScreen"
    color: AppColors.chrome.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Item {
        id: head
        objectName: "awqaf-books-head"
        x: (screen.width - width) / 2
        y: 12
        width: screen.laneWidth - 32
        height: Math.max(64, headTexts.implicitHeight + 16)
        GlassBackButton {
            id: back
            objectName: "awqaf-books-back"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 36
        }
        Rectangle {
            id: tile
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 42
            height: 42
            radius: 12
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12)
            FaIcon {
                anchors.centerIn: parent
                glyph: 0xF687
                size: 18
                color: AppColors.accent
            }
        }
        Column {
            id: headTexts
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "awqaf-books-title"
                width: parent.width
                text: "كتب الأوقاف"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 19
                font.weight: Font.ExtraBold
                color: AppColors.textPrimary
            }
            Text {
                objectName: "awqaf-books-subtitle"
                width: parent.width
                text: AwqafBooks.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
        }
    }

    SafeAreaEdgeFades {
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        fadeColor: AppColors.chrome.background
        TopEdgeFade {
            anchors.fill: parent
            fadeColor: AppColors.chrome.background
            ListView {
                id: rows
                objectName: "awqaf-books-list"
                anchors.fill: parent
                topMargin: 6
                bottomMargin: 24
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // The seven books, the heading, the printed book.
                model: AwqafBooks.cards.length + 2
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Loader {
                    id: row
                    required property int index
                    readonly property int bookCount: AwqafBooks.cards.length
                    objectName: "awqaf-books-row-" + index
                    x: (rows.width - width) / 2
                    width: screen.laneWidth - 32
                    sourceComponent: index < bookCount ? bookRow : index === bookCount ? headingRow : packRow
                    Component {
                        id: bookRow
                        AwqafBookCard {
                            objectName: "awqaf-book-" + row.index
                            book: AwqafBooks.cards[row.index]
                            tapAction: () => AwqafBooks.open(screen, AwqafBooks.cards[row.index].dir)
                        }
                    }
                    Component {
                        id: headingRow
                        Text {
                            objectName: "awqaf-books-rasm-heading"
                            topPadding: 10
                            text: "كتب في رسم المصحف"
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: AppColors.textSecondary
                        }
                    }
                    Component {
                        id: packRow
                        BookLibraryCard {}
                    }
                }
            }
        }
    }
}
