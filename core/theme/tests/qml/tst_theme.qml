import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme

TestCase {
    id: testCase
    name: "Theme"
    when: windowShown
    visible: true
    width: 1200
    height: 900

    Component {
        id: scoped
        Item {
            property alias scope: scope
            property alias inner: inner
            property alias outside: outside
            MushafPaletteScope {
                id: scope
                Item {
                    id: inner
                    property string seen: MushafPaletteScope.palette.id
                    property int changes: 0
                    onSeenChanged: changes++
                }
            }
            Item {
                id: outside
                property string seen: MushafPaletteScope.palette.id
            }
        }
    }

    function test_scopeHandsItsPaletteDown() {
        const root = createTemporaryObject(scoped, testCase)
        compare(root.inner.seen, "default_light")
        compare(root.outside.seen, "default_light")
        root.scope.mushafPalette = MushafThemeCatalog.paletteById("midnight")
        compare(root.inner.seen, "midnight")
        compare(root.outside.seen, "default_light")
        // An equal palette notifies nobody.
        const before = root.inner.changes
        root.scope.mushafPalette = MushafThemeCatalog.paletteById("midnight")
        compare(root.inner.changes, before)
        // Moving an item out of the scope and back re-resolves it.
        root.inner.parent = root
        compare(root.inner.seen, "default_light")
        root.inner.parent = root.scope
        compare(root.inner.seen, "midnight")
    }

    Component {
        id: iconOnBlack
        Rectangle {
            property alias icon: icon
            width: 80; height: 80
            color: "black"
            IslamiconView {
                id: icon
                icon: "khatm"
                size: 48
                color: Qt.rgba(1, 0, 0, 0.5)
            }
        }
    }

    function test_iconTakesItsSizeAndDrawsAlphaAsOpacity() {
        const box = createTemporaryObject(iconOnBlack, testCase)
        verify(box.icon.valid)
        compare(box.icon.width, 48)
        compare(box.icon.height, 48)
        TestFrames.render(box)
        const image = grabImage(box)
        // The top of the khatm circle (radius 8 of 24, stroke 1.6) at twice the size.
        const pixel = image.pixel(24, 8)
        verify(Math.abs(pixel.r * 255 - 128) < 24, "red " + pixel.r)
        verify(pixel.g * 255 < 10)
        // Away from the strokes the black shows through.
        compare(image.pixel(2, 2).r, 0)
    }

    Component {
        id: swatches
        PaletteSwatches {}
    }

    function test_swatchSheetOfEveryPalette() {
        const sheet = createTemporaryObject(swatches, testCase)
        TestFrames.render(sheet)
        grabImage(sheet).save(testOutputDir + "/palette_swatches.png")
        sheet.black = true
        TestFrames.render(sheet)
        grabImage(sheet).save(testOutputDir + "/palette_swatches_black.png")
        compare(MushafThemeCatalog.palettes.length, 19)
        compare(MushafThemeCatalog.storedPalettes.length, 15)
        compare(MushafThemeCatalog.families.length, 9)
    }

    Component {
        id: iconSheet
        Grid {
            columns: 9
            spacing: 8
            padding: 8
            Repeater {
                model: MushafThemeCatalog.islamiconNames
                delegate: Rectangle {
                    required property string modelData
                    width: 56; height: 56
                    color: AppColors.card
                    border.color: AppColors.border
                    IslamiconView {
                        anchors.centerIn: parent
                        icon: parent.modelData
                        size: 40
                        color: AppColors.textPrimary
                    }
                }
            }
        }
    }

    function test_everyIconDraws() {
        const sheet = createTemporaryObject(iconSheet, testCase)
        TestFrames.render(sheet)
        grabImage(sheet).save(testOutputDir + "/islamicons.png")
        compare(MushafThemeCatalog.islamiconNames.length, 26)
    }

    function test_colorsAndStylesReachQml() {
        verify(AppColors.textPrimary !== undefined)
        compare(AppColors.isDark, false)
        compare(AppTheme.current.cornerRadius, 20)
        compare(AppTheme.current.bodyMedium.font.pixelSize, 14)
        compare(AppTextStyles.bookText(18).lineHeight, 2)
        compare(AppTextStyles.quranText().font.pixelSize, 24)
        verify(AppBreakpoints.isTablet(900, 600))
        verify(!AppBreakpoints.isLandscape(600, 900))
        compare(ReaderSolidChromePalette.searchIcon, AppColors.primary)
        compare(MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById("oled")).background, Qt.rgba(0, 0, 0, 1))
    }
}
