import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One endowment book of the books screen: its cover (decoded at 168 wide, filled and cropped)
// or, without one, its icon on a tile of its colour; the short title in bold with the full
// title under it (a screen reader hears the full title once), the publisher line, and a
// chevron pointing forward. A tap opens the book.
Rectangle {
    id: card
    property var book: ({})
    property var tapAction: null
    readonly property color accent: book.color || AppColors.accent
    readonly property bool hasCover: !!book.cover

    implicitHeight: Math.max(104, texts.implicitHeight + 24)
    radius: 18
    color: AppColors.card

    QirfaPlainTapTarget {
        id: target
        anchors.fill: parent
        semanticsLabel: (card.book.fullTitle || "") + (card.book.publisher ? "، " + card.book.publisher : "")
        tapAction: card.tapAction
    }
    KitRipple {
        radius: card.radius
        pressed: target.pressed
    }
    Rectangle {
        id: thumbnail
        objectName: "awqaf-book-thumbnail"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 80
        radius: 6
        clip: true
        color: card.hasCover ? "transparent" : Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)
        Image {
            objectName: "awqaf-book-cover"
            anchors.fill: parent
            visible: card.hasCover
            source: card.book.cover || ""
            sourceSize.width: 168
            fillMode: Image.PreserveAspectCrop
            // Seven small covers decode at once; nothing to keep once the list is gone.
            cache: false
        }
        FaIcon {
            objectName: "awqaf-book-icon"
            anchors.centerIn: parent
            visible: !card.hasCover
            glyph: card.book.icon || 0
            size: 22
            color: AppColors.chrome.tint(card.accent)
        }
    }
    Column {
        id: texts
        anchors.left: thumbnail.right
        anchors.leftMargin: 14
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            objectName: "awqaf-book-title"
            width: parent.width
            text: card.book.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: Font.Bold
            color: AppColors.textPrimary
            Accessible.ignored: true
        }
        Text {
            objectName: "awqaf-book-full-title"
            width: parent.width
            visible: !!card.book.hasShortTitle
            text: card.book.fullTitle || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: AppColors.textPrimary
            opacity: 0.7
            Accessible.ignored: true
        }
        Text {
            objectName: "awqaf-book-publisher"
            width: parent.width
            visible: text.length > 0
            text: card.book.publisher || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: AppColors.textSecondary
            Accessible.ignored: true
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        // Forward in a right-to-left screen is to the left.
        glyph: card.LayoutMirroring.enabled ? 0xF053 : 0xF054
        size: 14
        color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.4)
    }
}
