import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Books

// The printed book's download offer, from the window's bottom: what the pack is and its size,
// the download with its progress and cancel, the retry after a failure. A finished download
// closes it with `downloaded`, and the opener then shows the reader; any other close opens
// nothing.
Popup {
    id: offer
    readonly property var pack: BookScreens.pack
    readonly property color bookColour: BookScreens.bookColour
    property bool alive: true
    // The page the reader opens at after the download, and the item that asked.
    property int page: 0
    property var opener: null
    signal downloaded()

    objectName: "bookDownloadOffer"
    width: parent ? Math.min(640, parent.width) : 640
    height: parent ? Math.max(parent.height * 0.3, Math.min(parent.height * 0.6, parent.height * 0.42)) : 300
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    modal: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Component.onCompleted: BookScreens.readSize()
    Component.onDestruction: alive = false
    onClosed: destroy()
    onDownloaded: BookScreens.openReader(opener, page)

    function start() {
        BookScreens.download(function (ok) {
            if (ok && offer.alive && offer.opened) {
                offer.downloaded()
                offer.close()
            }
        })
    }

    background: Rectangle { radius: 24; color: AppColors.card; border.color: AppColors.border }
    contentItem: Column {
        spacing: 12
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Text {
            objectName: "bookOfferTitle"
            width: parent.width
            text: "«" + BookScreens.fullTitle + "»"
            wrapMode: Text.Wrap
            font.family: AppTheme.current.font.family
            font.pixelSize: 18
            font.weight: Font.Bold
            color: AppColors.textPrimary
        }
        Text {
            objectName: "bookOfferBody"
            width: parent.width
            wrapMode: Text.Wrap
            text: "صفحات الكتاب كما طُبعت، بألوان المصحف. تُنزَّل مرة واحدة"
                  + (BookScreens.packBytes >= 1 ? " (" + BookScreens.sizeText(BookScreens.packBytes) + ")" : "")
                  + " وتبقى على الجهاز."
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            color: AppColors.textSecondary
        }
        Text {
            objectName: "bookOfferFailed"
            visible: !offer.pack.downloading && offer.pack.failed
            width: parent.width
            wrapMode: Text.Wrap
            text: "تعذّر التنزيل. تحقّق من الاتصال وأعد المحاولة."
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            color: AppColors.textSecondary
        }
        Rectangle {
            objectName: "bookOfferDownload"
            visible: !offer.pack.downloading
            width: parent.width
            height: 46
            radius: 14
            color: AppColors.accentFill
            Row {
                anchors.centerIn: parent
                spacing: 8
                FaIcon { glyph: 0xF019; size: 15; color: AppColors.onAccentFill; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: offer.pack.failed ? "إعادة المحاولة" : "تنزيل الكتاب"
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: AppColors.onAccentFill
                }
            }
            TapHandler { onTapped: offer.start() }
            Accessible.role: Accessible.Button
            Accessible.name: offer.pack.failed ? "إعادة المحاولة" : "تنزيل الكتاب"
        }
        Column {
            objectName: "bookOfferProgress"
            visible: offer.pack.downloading
            width: parent.width
            spacing: 8
            Rectangle {
                width: parent.width
                height: 6
                radius: 3
                color: KitRules.opacity(offer.bookColour, 0.15)
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, offer.pack.progress / 0.9))
                    height: parent.height
                    radius: 3
                    color: offer.bookColour
                }
            }
            Item {
                width: parent.width
                height: 32
                Text {
                    objectName: "bookOfferPercent"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Numerals.format(String(Math.round(Math.min(1, offer.pack.progress / 0.9) * 100))) + "٪"
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    color: AppColors.textSecondary
                }
                Button {
                    objectName: "bookOfferCancel"
                    anchors.right: parent.right
                    flat: true
                    text: "إلغاء"
                    onClicked: offer.pack.cancel()
                }
            }
        }
    }
}
