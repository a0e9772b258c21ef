import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books

// A book list's card for the printed book: its cover once the pack is on the device (in the
// default palette of the app's theme), its titles and the pack's state — the offer with its
// size, the download's progress with a cancel, or the installed row; a tap on a ready card
// opens the book, the trash removes the pack after a confirmation. It follows the pack, so a
// download started in the reader's offer shows here too.
Rectangle {
    id: card
    // The pack; the shared printed book when left unset.
    property alias pack: cardState.pack
    readonly property alias cardState: cardState
    readonly property color bookColour: BookScreens.bookColour

    objectName: "book-card-reviv"
    implicitHeight: row.implicitHeight + 24
    radius: 20
    color: AppColors.card
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: cardState.ready ? Accessible.Button : Accessible.Grouping
    Accessible.name: BookScreens.fullTitle

    BookCardState {
        id: cardState
        onDownloadFailed: AppToast.show(card, "تعذّر تنزيل الكتاب. تحقّق من الاتصال وأعد المحاولة.", {duration: 4000})
    }

    function removePack() {
        Kit.showConfirmRemove(card, "تُحذف صفحات الكتاب من الجهاز، ويمكن تنزيلها من جديد متى شئت.",
                              "حذف «إنباء الغمر»؟").then(confirmed => {
            if (confirmed)
                cardState.remove()
        })
    }

    TapHandler {
        enabled: cardState.ready
        onTapped: {
            if (!trash.contains(trash.mapFromItem(card, point.position)))
                BookScreens.openBookPage(card, 0)
        }
    }

    Row {
        id: row
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 14

        Item {
            id: cover
            objectName: "bookCardCover"
            width: 56
            height: 80
            Rectangle {
                anchors.fill: parent
                radius: 6
                clip: true
                visible: cardState.ready
                color: coverView.paper
                BookPageView {
                    id: coverView
                    objectName: "bookCardCoverPage"
                    readonly property var coverPalette: cardState.coverPalette(AppColors.isDark)
                    anchors.fill: parent
                    page: cardState.ready ? 1 : 0
                    paper: coverPalette.paper
                    ink: coverPalette.ink
                    gold: coverPalette.gold
                    Accessible.ignored: true
                }
            }
            // The placeholder board.
            Rectangle {
                objectName: "bookCardBoard"
                anchors.fill: parent
                visible: !cardState.ready
                radius: 6
                color: KitRules.opacity(card.bookColour, 0.14)
                border.width: 0.8
                border.color: KitRules.opacity(card.bookColour, 0.35)
                Column {
                    anchors.centerIn: parent
                    spacing: 6
                    FaIcon { anchors.horizontalCenter: parent.horizontalCenter; glyph: 0xF02D; size: 16; color: card.bookColour }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: "إنباء\nالغمر"
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 10.5 * 4 / 3
                        font.weight: Font.ExtraBold
                        color: card.bookColour
                    }
                }
            }
        }

        Column {
            width: row.width - cover.width - row.spacing - (trash.visible ? trash.width + row.spacing : 0)
            spacing: 4
            Text {
                objectName: "bookCardTitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: BookScreens.fullTitle
                font.family: AppTheme.current.font.family
                font.pixelSize: 15.5 * 4 / 3
                font.weight: Font.ExtraBold
                color: AppColors.textPrimary
            }
            Text {
                objectName: "bookCardDescription"
                width: parent.width
                wrapMode: Text.Wrap
                text: "صفحات عيّنة مولَّدة لتجربة القارئ"
                font.family: AppTheme.current.font.family
                font.pixelSize: 12.5 * 4 / 3
                color: KitRules.opacity(AppColors.textSecondary, 0.78)
            }
            Item { width: 1; height: 4 }

            // The status area.
            Row {
                objectName: "book-card-installed"
                visible: cardState.kind === "installed"
                width: parent.width
                spacing: 6
                FaIcon { glyph: 0xF058; size: 14; color: card.bookColour; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "bookCardInstalledText"
                    width: parent.width - 20
                    wrapMode: Text.Wrap
                    text: cardState.kind === "installed" ? cardState.statusText : ""
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    color: AppColors.textSecondary
                }
            }
            Item {
                objectName: "book-card-offer"
                visible: cardState.kind === "offer"
                width: parent.width
                height: Math.max(offerText.implicitHeight, offerButton.height)
                Text {
                    id: offerText
                    objectName: "bookCardOfferText"
                    anchors.left: parent.left
                    width: parent.width - offerButton.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: cardState.kind === "offer" ? cardState.statusText : ""
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                    color: AppColors.textSecondary
                }
                Rectangle {
                    id: offerButton
                    objectName: "book-card-download"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: buttonRow.implicitWidth + 24
                    height: 32
                    radius: 16
                    color: AppColors.accentFill
                    Row {
                        id: buttonRow
                        anchors.centerIn: parent
                        spacing: 6
                        FaIcon { glyph: 0xF019; size: 12; color: AppColors.onAccentFill; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: cardState.buttonLabel
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: AppColors.onAccentFill
                        }
                    }
                    TapHandler { onTapped: cardState.download() }
                    Accessible.role: Accessible.Button
                    Accessible.name: cardState.buttonLabel
                }
            }
            Column {
                objectName: "book-card-downloading"
                visible: cardState.kind === "downloading"
                width: parent.width
                spacing: 6
                Rectangle {
                    width: parent.width
                    height: 5
                    radius: 2.5
                    color: KitRules.opacity(card.bookColour, 0.15)
                    Rectangle {
                        width: parent.width * cardState.fraction
                        height: parent.height
                        radius: 2.5
                        color: card.bookColour
                    }
                }
                Item {
                    width: parent.width
                    height: cancelButton.implicitHeight
                    Text {
                        objectName: "bookCardPercent"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: cardState.kind === "downloading" ? cardState.statusText : ""
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                        color: AppColors.textSecondary
                    }
                    Text {
                        id: cancelButton
                        objectName: "bookCardCancel"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        padding: 6
                        text: "إلغاء"
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: card.bookColour
                        TapHandler { onTapped: cardState.cancel() }
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                    }
                }
            }
        }

        Item {
            id: trash
            objectName: "book-card-delete"
            visible: cardState.ready
            width: 30
            height: 30
            FaIcon {
                anchors.centerIn: parent
                glyph: 0xF2ED
                size: 14
                color: KitRules.opacity(AppColors.textSecondary, 0.7)
            }
            TapHandler { onTapped: card.removePack() }
            ToolTip.visible: hover.hovered
            ToolTip.text: "حذف من الجهاز"
            HoverHandler { id: hover }
            Accessible.role: Accessible.Button
            Accessible.name: "حذف من الجهاز"
        }
    }
}
