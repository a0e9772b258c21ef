import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import Qirfa.Quran.Tray
import Qirfa.Quran.Shared
import Qirfa.Quran.Study.Kit
import Qirfa.Quran.Study
import Qirfa.Study as StudyViews

// The tafsir tool's card: the chosen book's passage for the tray's ayah, with the ayahs it
// explains together and the ayah's own part tinted, and the short tafsir's extras under its
// passage. In the full tray: its head (stepper, the reader, copy), the books' chips, the ayah
// and the door to the tafsir under the ayahs; in the compact tray one head line: the books'
// chips when they fit, else the picker that opens the rail's books menu, the text size and
// the reader. A tap on the passage opens the reader at the ayah.
TrayCarouselCard {
    id: card
    property var tool: null
    property TrayCardSections sections: null
    readonly property var tray: sections ? sections.tray : null
    readonly property var value: {
        if (!sections)
            return null
        sections.revision
        const v = sections.value(0)
        return v && typeof v === "object" ? v : null
    }
    readonly property bool loading: { if (sections) sections.revision; return !!tray && tray.tafsirLoading() }
    readonly property var books: { if (sections) sections.revision; return tray ? tray.tafsirBookList() : [] }
    readonly property string chosen: value && value.book ? value.book : (tray ? tray.chosenTafsirId() : "")
    readonly property string chosenTitle: {
        for (let i = 0; i < books.length; ++i)
            if (books[i].id === chosen)
                return books[i].title
        return ""
    }
    readonly property string text: value && typeof value.text === "string" ? value.text : ""
    readonly property bool hasText: text.trim().length > 0
    readonly property bool hasBooks: books.length > 0
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(12) : null }
    readonly property real scale_: overlay.textScale
    readonly property bool compact: kit.compact
    // A short compact tray that cannot grow draws the card with smaller insets, so that more
    // of the passage shows; the tray decides from the height it offers the card and the
    // passage's viewport.
    readonly property bool tight: compact && overlay.tafsirTight
    objectName: "studyTafsirCard"

    function offerChanged() {
        if (!card.compact || card.height <= 0)
            return
        card.overlay.setTafsirOffered(card.height)
        if (!card.tight)
            card.overlay.scheduleFit()
    }
    onHeightChanged: offerChanged()
    onCompactChanged: offerChanged()
    Component.onCompleted: offerChanged()

    function openReader() {
        if (!card.hasBooks)
            return
        const notice = StudyTafsirRules.openFullBook(card.overlay, card)
        if (notice !== "")
            AppToast.show(card, notice, { icon: 0xf518 })
    }
    function tapChip(id) {
        if (id === card.chosen)
            card.openReader()
        else if (card.tray)
            card.tray.chooseTafsir(id)
    }

    Connections {
        target: card.tray
        function onTafsirScrollResetRequested() { Qt.callLater(() => { passageScroll.contentY = 0 }) }
    }

    component Chip: Rectangle {
        id: chip
        required property var modelData
        readonly property var book: modelData
        readonly property bool selected: book.id === card.chosen
        objectName: "tafsirChip-" + book.id
        height: 32
        width: chipLabel.implicitWidth + 28
        radius: 16
        color: selected ? card.kit.accent : card.kit.card
        border.width: 1
        border.color: selected ? card.kit.accent : card.kit.border
        Accessible.role: Accessible.Button
        Accessible.name: book.title
        Text {
            id: chipLabel
            anchors.centerIn: parent
            text: chip.book.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(12.5)
            font.weight: Font.ExtraBold
            color: chip.selected ? AppColors.onAccent : card.kit.text
        }
        TapHandler { onTapped: card.tapChip(chip.book.id) }
    }

    Column {
        id: column
        anchors.fill: parent
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        TrayCardHeader {
            id: header
            objectName: "trayStudyHead"
            visible: !card.compact
            width: parent.width
            kit: card.kit
            partMode: card.partMode
            icon: 0xf518
            title: "تفسير الآية"
            showFontStepper: true
            onExpand: card.hasBooks ? card.openReader : null
            trailing: Component {
                TrayCopyButton { objectName: "studyTafsirCopy"; kit: card.kit; text: card.text; toast: "تم نسخ التفسير" }
            }
        }

        // The compact head: the book control, the text size and the reader.
        Item {
            id: head
            objectName: "tafsirHead"
            visible: card.compact
            width: parent.width
            readonly property real topInset: card.overlay.railJoinedOnTop ? (card.tight ? 2 : 6) : 16
            height: visible ? topInset + 44 + (card.tight ? 0 : 2) : 0
            // The book control's width: the head less its insets and two buttons.
            readonly property real controlWidth: width - 12 - 6 - 88
            readonly property bool showsChips: StudyTafsirRules.showsChips(card.books.length,
                StudyTafsirRules.chipsWidth(card.books, card.chosen, 1), controlWidth)
            Row {
                x: 12
                y: head.topInset
                width: parent.width - 18
                height: 44
                spacing: 0
                Item {
                    width: parent.width - 88
                    height: 44
                    Row {
                        objectName: "tafsirHeadChips"
                        visible: card.hasBooks && head.showsChips
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Repeater { model: head.showsChips ? card.books : []; delegate: Chip {} }
                    }
                    Rectangle {
                        id: picker
                        objectName: "tafsirPicker"
                        visible: card.hasBooks && !head.showsChips
                        anchors.verticalCenter: parent.verticalCenter
                        height: 40
                        width: Math.min(parent.width, pickerRow.implicitWidth + 24)
                        radius: 12
                        color: AppColors.chrome.accentWash(AppColors.isDark ? 0.18 : 0.12)
                        Accessible.role: Accessible.Button
                        Accessible.name: "كتاب التفسير: " + card.chosenTitle
                        Row {
                            id: pickerRow
                            anchors.centerIn: parent
                            spacing: 6
                            Text {
                                objectName: "tafsirPickerTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, picker.parent.width - 46)
                                text: card.chosenTitle !== "" ? card.chosenTitle : "التفسير"
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 14
                                font.bold: true
                                color: card.kit.text
                            }
                            TrayGlyphIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16; height: 16; size: 16
                                glyph: TrayGlyphs.ChevronDown
                                color: card.kit.secondaryText
                            }
                        }
                        TapHandler {
                            onTapped: {
                                if (card.kit.rail) {
                                    const p = picker.mapToItem(null, 0, 0)
                                    card.kit.rail.openMenu("books", Qt.rect(p.x, p.y, picker.width, picker.height))
                                }
                            }
                        }
                    }
                }
                TrayHeadButton {
                    objectName: "tafsirHeadTextSize"
                    kit: card.kit
                    label: "حجم الخط"
                    glyph: TrayGlyphs.Type
                    onTap: b => {
                        if (card.kit.rail) {
                            const p = b.mapToItem(null, 0, 0)
                            card.kit.rail.openMenu("textSize", Qt.rect(p.x, p.y, b.width, b.height))
                        }
                    }
                }
                TrayHeadButton {
                    objectName: "tafsirHeadExpand"
                    kit: card.kit
                    label: "فتح العرض الكامل"
                    glyph: TrayGlyphs.Maximize
                    onTap: card.hasBooks ? (() => card.openReader()) : null
                }
            }
        }

        // The books' chips in the full tray.
        Item {
            id: chipStrip
            objectName: "tafsirChips"
            visible: !card.compact && card.hasBooks
            width: parent.width
            height: visible ? 46 : 0
            Flickable {
                id: chipFlick
                x: 12
                y: 8
                width: parent.width - 24
                height: 38
                contentWidth: chipRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                // The row reads from the right: it starts at its right end, the first book.
                function showStart() { contentX = Math.max(0, contentWidth - width) }
                onContentWidthChanged: showStart()
                onWidthChanged: showStart()
                Row {
                    id: chipRow
                    height: 38
                    spacing: 8
                    Repeater {
                        model: card.compact ? [] : card.books
                        delegate: Chip { anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
            TrayFadedRow {
                anchors.fill: chipFlick
                flickable: chipFlick
                ground: card.kit.card
            }
        }

        // The ayah in the full tray: its printed line from the host, else its text on one line.
        Item {
            visible: !card.compact
            width: parent.width
            height: visible ? ayahPanel.height + 8 : 0
            Rectangle {
                id: ayahPanel
                x: 12
                y: 4
                width: parent.width - 24
                height: (ayahLine.item ? ayahLine.item.implicitHeight : ayahText.implicitHeight) + 12
                radius: 10
                color: AppColors.chrome.inkWash(AppColors.isDark ? 0.10 : 0.04)
                Loader {
                    id: ayahLine
                    objectName: "studyTafsirAyahLine"
                    x: 8; y: 6
                    width: parent.width - 16
                    sourceComponent: card.overlay.ayahLine
                }
                Text {
                    id: ayahText
                    objectName: "studyTafsirAyahText"
                    visible: !ayahLine.item
                    x: 10; y: 6
                    width: parent.width - 20
                    text: card.overlay.ayahText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    LayoutMirroring.enabled: false
                    maximumLineCount: 1
                    elide: Text.ElideLeft
                    font: AppTextStyles.quranText(15).font
                    lineHeight: 1.4
                    color: card.kit.text
                }
            }
        }

        // The passage box.
        Rectangle {
            id: box
            objectName: "tafsirPassageBox"
            x: card.tight ? 4 : card.compact ? 8 : 12
            width: parent.width - 2 * x
            height: Math.max(80, column.height - y - (underAyahs.visible ? underAyahs.height : 0) - (card.tight ? 4 : 8))
            radius: 12
            color: card.kit.card
            border.width: 1
            border.color: card.kit.border
            StudyCardLoading {
                objectName: "tafsirLoading"
                visible: card.loading
                anchors.fill: parent
            }
            Flickable {
                id: passageScroll
                objectName: "tafsirPassageScroll"
                visible: !card.loading
                anchors.fill: parent
                anchors.margins: 1
                contentHeight: passageColumn.implicitHeight
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragOverBounds
                clip: true
                // The texts take the tap themselves (a tap on the box's free space opens
                // nothing), so one tap opens the reader once.
                Accessible.role: Accessible.Button
                Accessible.name: "فتح التفسير الكامل لهذه الآية في القارئ"
                Accessible.onPressAction: card.openReader()
                Column {
                    id: passageColumn
                    x: card.tight ? 6 : card.compact ? 10 : 14
                    width: passageScroll.width - 2 * x
                    topPadding: card.tight ? 4 : card.compact ? 8 : 12
                    bottomPadding: card.tight ? 8 : 16
                    spacing: 12
                    TafsirBlockText {
                        objectName: "tafsirPassage"
                        visible: card.hasText
                        width: parent.width
                        text: card.text
                        heading: card.value && card.value.range ? card.value.range : ""
                        focusStart: card.value && card.value.focusStart !== undefined ? card.value.focusStart : -1
                        focusEnd: card.value && card.value.focusEnd !== undefined ? card.value.focusEnd : -1
                        fontSize: 16.5 * card.scale_
                        lineHeight: 1.85
                        textColor: card.kit.text
                        accent: card.kit.accent
                        justify: false
                        tapAction: card.hasBooks ? card.openReader : null
                        revealTopInset: 0
                    }
                    StudyViews.MukhtasarExtras {
                        objectName: "tafsirExtras"
                        visible: card.hasText && card.chosen === "tafsir_mukhtasar"
                        width: parent.width
                        extras: card.extras
                        accent: card.kit.accent
                        textColor: card.kit.text
                        mutedColor: card.kit.secondaryText
                        textScale: card.scale_
                    }
                    StudySelectableText {
                        objectName: "tafsirMissing"
                        visible: !card.hasText
                        width: parent.width
                        plain: "لا يتوفر تفسير لهذه الآية في الكتاب المحدد."
                        family: AppTextStyles.bookText(16.5).font.family
                        size: 16.5 * card.scale_
                        lineHeightFactor: 1.85
                        color: card.kit.secondaryText
                        tapAction: card.hasBooks ? card.openReader : null
                    }
                }
            }
        }

        // The tafsir under the ayahs, in the full tray with books.
        Item {
            id: underAyahs
            objectName: "tafsirUnderAyahs"
            visible: !card.compact && card.hasBooks
            width: parent.width
            height: visible ? 40 : 0
            Row {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: 0xf5da; size: 13; color: card.kit.accent }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "عرض التفسير تحت كل آية"
                    textFormat: Text.PlainText
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                    font.bold: true
                    color: card.kit.accent
                }
            }
            Accessible.role: Accessible.Button
            Accessible.name: "عرض التفسير تحت كل آية"
            TapHandler { onTapped: StudyTafsirRules.openUnderAyahs(card.overlay, card) }
        }
    }
    // The passage's viewport, for the tray's fitting.
    TrayScrollReport { overlay: card.overlay; flickable: passageScroll; page: card.page }
}
