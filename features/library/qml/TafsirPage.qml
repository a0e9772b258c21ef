import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.Library
import Qirfa.TafsirAudio
import "LibraryIcons.js" as Icons

// One page of the per-ayah reader, scrolling in an 820-wide lane under the top bar: the hero
// band, the book bar, the entry's ayahs in the edition's printed words (typed until the art is
// there), the short tafsir's listening card, the tafsir text with the asked ayah's part on its
// tinted box, and copy and share.
Flickable {
    id: page
    required property TafsirAyahReaderState reader
    required property int index
    property var switchAction: null
    property real topInset: 0
    property real bottomInset: 0
    readonly property alias pageState: entry
    readonly property alias blockText: tafsirText
    readonly property var settings: reader.settings
    readonly property real fontScale: settings ? settings.fontScale : 1
    readonly property real lineHeightScale: settings ? settings.lineHeightScale : 1

    contentWidth: width
    contentHeight: body.y + body.height + page.bottomInset + 24
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirPageState {
        id: entry
        reader: page.reader
        index: page.index
    }

    Column {
        id: body
        y: page.topInset + 108
        width: Math.min(page.width, 820) - 48
        x: (page.width - width) / 2
        spacing: 16

        TafsirHeroBand {
            width: parent.width
            numbers: entry.heroNumbers
            spans: entry.spans
            surahTitle: entry.surahTitle
            ayahLabel: entry.ayahLabel
        }
        TafsirBookBar {
            objectName: "tafsirBookBar"
            width: parent.width
            book: page.reader.book
            tapAction: page.switchAction
        }
        Rectangle {
            id: quranCard
            objectName: "tafsirQuranCard"
            width: parent.width
            height: quranColumn.implicitHeight + 32
            radius: 24
            color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, AppColors.isDark ? 0.6 : 0.8)
            Column {
                id: quranColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                Text {
                    objectName: "quranCardLabel"
                    text: entry.cardLabel
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: AppColors.textSecondary
                }
                PrintedAyahs {
                    id: printed
                    objectName: "tafsirPrintedAyahs"
                    width: parent.width
                    surah: entry.surah
                    ayahs: entry.printedAyahs
                    color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.9)
                    size: 1.75 * 23 * page.fontScale
                    semanticsLabel: entry.quranText
                    fallback: Component {
                        TextEdit {
                            objectName: "quranFallback"
                            width: printed.width
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.RichText
                            wrapMode: TextEdit.Wrap
                            horizontalAlignment: TextEdit.AlignHCenter
                            readonly property string plain: entry.quranText !== "" ? entry.quranText : "..."
                            text: "<div dir=\"rtl\" align=\"center\" style=\"-qt-line-height-type:fixed; line-height:"
                                + Math.round(23 * page.fontScale * 1.95 * page.lineHeightScale) + "px;\">"
                                + plain.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/\n/g, "<br>") + "</div>"
                            font.family: AppTextStyles.quranText(23 * page.fontScale, 700).font.family
                            font.pixelSize: 23 * page.fontScale
                            font.weight: 700
                            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.9)
                        }
                    }
                }
            }
        }
        TafsirPassageListen {
            width: parent.width
            visible: entry.listenFirst > 0 && implicitHeight > 0
            surah: entry.surah
            fromAyah: entry.listenFirst
            toAyah: entry.listenLast
        }
        TafsirHeardFrame {
            width: parent.width
            surah: entry.listenFirst > 0 ? entry.surah : 0
            firstAyah: entry.listenFirst
            lastAyah: entry.listenLast
            TafsirBlockText {
                id: tafsirText
                objectName: "tafsirBlockText"
                width: parent.width
                text: entry.tafsirText
                fontFamily: AppTextStyles.bookText(19 * page.fontScale).font.family
                fontSize: 19 * page.fontScale
                lineHeight: 2 * page.lineHeightScale
                textColor: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.82)
                accent: AppColors.accent
                heading: entry.heading
                focusStart: entry.focusStart
                focusEnd: entry.focusEnd
                justify: page.settings ? page.settings.justifyText : true
                tapAction: entry.listenFirst > 0
                    ? TafsirListening.tapToListen(page, entry.surah, entry.listenFirst, entry.listenLast) : null
                revealTopInset: page.topInset + 96
            }
        }
        Row {
            width: parent.width
            spacing: 12
            QirfaAdaptiveButton {
                objectName: "tafsirCopy"
                width: (parent.width - parent.spacing) / 2
                height: 46
                pressAction: () => page.reader.copyEntry(page.index)
                text: "نسخ"
                label: Component {
                    Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: Icons.glyph("copy"); regular: true; size: 15; color: AppColors.accent }
                            Text { text: "نسخ"; font.family: AppTheme.current.font.family; font.pixelSize: 15; font.weight: Font.Bold; color: AppColors.accent }
                        }
                    }
                }
            }
            QirfaAdaptiveButton {
                objectName: "tafsirShare"
                width: (parent.width - parent.spacing) / 2
                height: 46
                prominent: true
                pressAction: () => {
                    const rect = page.mapToItem(null, 0, 0, page.width, page.height)
                    page.reader.shareEntry(page.index, rect)
                }
                text: "مشاركة"
                label: Component {
                    Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            FaIcon { anchors.verticalCenter: parent.verticalCenter; glyph: Icons.glyph("share"); size: 15; color: AppColors.onAccentFill }
                            Text { text: "مشاركة"; font.family: AppTheme.current.font.family; font.pixelSize: 15; font.weight: Font.Bold; color: AppColors.onAccentFill }
                        }
                    }
                }
            }
        }
    }
}
