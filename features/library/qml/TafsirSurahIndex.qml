import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// A tafsir book's surah index: the app bar with the book's title and its bookmarks, the book
// bar, the hero (the counts and "أكمل القراءة") and a grid of surah tiles, each at most 560
// wide, 16 apart, all of the one height measured from the two sample lines.
Item {
    id: index
    required property TafsirReaderScreenState screenState
    // Opens the per-ayah reader at an entry.
    property var openAction: null
    property var switchAction: null
    property var bookmarksAction: null
    readonly property alias flickable: flick
    readonly property real tileHeight: Math.max(Math.ceil(sampleTitle.implicitHeight) + 3 + Math.ceil(sampleCount.implicitHeight), 42) + 32
    readonly property real laneWidth: Math.min(width, 1080)
    readonly property real gridWidth: laneWidth - 48
    readonly property int columns: Math.max(1, Math.ceil((gridWidth + 16) / (560 + 16)))
    readonly property real tileWidth: (gridWidth - 16 * (columns - 1)) / columns

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    // The two lines a tile's height is measured from, never shown.
    Text {
        id: sampleTitle
        visible: false
        text: "سورة البقرة"
        font.family: AppTheme.current.font.family
        font.pixelSize: 20
        font.weight: 800
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize * 1.18
    }
    Text {
        id: sampleCount
        visible: false
        text: "٢٨٦ آية في التفسير"
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: 500
        lineHeightMode: Text.FixedHeight
        lineHeight: font.pixelSize * 1.5
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeTop: false

        Flickable {
            id: flick
            objectName: "tafsirIndexFlick"
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.y + body.height + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: body
                y: appBar.height - 12
                x: (flick.width - width) / 2
                width: index.gridWidth
                spacing: 16

                TafsirBookBar {
                    objectName: "indexBookBar"
                    width: parent.width
                    book: index.screenState.book
                    tapAction: index.switchAction
                }
                Rectangle {
                    id: hero
                    objectName: "tafsirIndexHero"
                    width: parent.width
                    height: heroColumn.implicitHeight + 40
                    radius: 28
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14) }
                        GradientStop { position: 1.0; color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.04) }
                    }
                    Column {
                        id: heroColumn
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 6
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: "فهرس السور"
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 24
                            font.weight: 800
                            color: AppColors.textPrimary
                        }
                        Text {
                            width: parent.width
                            text: "اختر سورة لقراءة تفسيرها من أول آية."
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 14
                            color: AppColors.textSecondary
                        }
                        Text {
                            objectName: "tafsirIndexCounts"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: index.screenState.countsLine
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            color: AppColors.accent
                        }
                        Item { width: 1; height: 6; visible: resume.visible }
                        QirfaAdaptiveButton {
                            id: resume
                            objectName: "tafsirResume"
                            anchors.left: parent.left
                            visible: index.screenState.entryCount > 0
                            prominent: true
                            width: Math.min(parent.width, 240)
                            height: 46
                            text: "أكمل القراءة"
                            pressAction: () => { if (typeof index.openAction === "function") index.openAction(index.screenState.initialIndex) }
                        }
                    }
                }
                Grid {
                    id: grid
                    objectName: "tafsirSurahGrid"
                    width: parent.width
                    columns: index.columns
                    columnSpacing: 16
                    rowSpacing: 16
                    Repeater {
                        model: index.screenState.surahTiles
                        delegate: TafsirSurahTile {
                            required property var modelData
                            width: index.tileWidth
                            height: index.tileHeight
                            surah: modelData
                            tapAction: () => {
                                if (typeof index.openAction === "function")
                                    index.openAction(index.screenState.readerIndexForSurah(modelData.number))
                            }
                        }
                    }
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        title: index.screenState.bookTitle
        QirfaAdaptiveIconButton {
            objectName: "tafsirBookmarksButton"
            glyph: Icons.glyph("bookmarks")
            tooltip: "محفوظات التفسير"
            pressAction: index.bookmarksAction
        }
    }
}
