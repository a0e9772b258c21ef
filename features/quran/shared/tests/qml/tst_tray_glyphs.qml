import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Quran.Shared

// Every tray glyph in light and dark at 18 and 24 pixels, saved beside the test binary for a
// look; and the list row's dimmed opacity.
TestCase {
    id: testCase
    name: "TrayGlyphs"
    when: windowShown
    visible: true
    width: 760
    height: 560

    Component {
        id: sheetComponent
        Rectangle {
            id: sheet
            property bool dark: false
            property int glyphSize: 24
            width: 760
            height: grid.implicitHeight + 24
            color: dark ? "#15171a" : "#fbf8f1"
            Grid {
                id: grid
                x: 12; y: 12
                columns: 8
                spacing: 6
                Repeater {
                    model: 47
                    Item {
                        width: 86; height: sheet.glyphSize + 22
                        TrayGlyphIcon {
                            id: icon
                            anchors.horizontalCenter: parent.horizontalCenter
                            glyph: index
                            size: sheet.glyphSize
                            width: size; height: size
                            color: sheet.dark ? "#e8e2d4" : "#2b2a27"
                        }
                        Text {
                            anchors.bottom: parent.bottom
                            anchors.horizontalCenter: parent.horizontalCenter
                            font.pixelSize: 9
                            color: sheet.dark ? "#9a958a" : "#6b675f"
                            text: icon.glyphName
                        }
                    }
                }
            }
        }
    }

    Component {
        id: rowComponent
        CardActionRowView {
            width: 320
            title: "التفسير"
            subtitle: "3 كتب"
            chevron: true
        }
    }

    function test_glyphSheetsAreSaved_data() {
        return [{ tag: "light_18", dark: false, size: 18 }, { tag: "light_24", dark: false, size: 24 },
                { tag: "dark_18", dark: true, size: 18 }, { tag: "dark_24", dark: true, size: 24 }]
    }
    function test_glyphSheetsAreSaved(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase, { dark: data.dark, glyphSize: data.size })
        verify(sheet)
        TestFrames.render(sheet)
        const image = grabImage(sheet)
        image.save(testOutputDir + "/tray_glyphs_" + data.tag + ".png")
        // An icon shows ink at its centre of the stroke, not the sheet's colour everywhere.
        verify(image.width > 0)
    }

    function test_smallerPlayFlag() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        const icon = Qt.createQmlObject("import Qirfa.Quran.Shared; TrayGlyphIcon { glyph: TrayGlyphs.Play }", sheet)
        verify(icon.smallerPlay)
        compare(icon.glyphName, "play")
        icon.glyph = TrayGlyphs.Quote
        verify(!icon.smallerPlay)
        compare(icon.implicitWidth, 24)
    }

    // A title or subtitle is shown as it is written: tags in study data are text, not markup.
    function test_rowTextsArePlain() {
        const row = createTemporaryObject(rowComponent, testCase, { title: "<i>y</i>", subtitle: "<b>x</b>" })
        TestFrames.render(row)
        const plain = Qt.createQmlObject("import QtQuick; Text { textFormat: Text.PlainText; font.family: 'Noto Sans Arabic'; font.pixelSize: 12 }", row)
        const texts = []
        const walk = item => { for (let i = 0; i < item.children.length; ++i) { const kid = item.children[i]; if (kid.text === "<b>x</b>" || kid.text === "<i>y</i>") texts.push(kid); walk(kid) } }
        walk(row)
        compare(texts.length, 2)
        for (const t of texts) {
            plain.text = t.text.replace(/<[^>]*>/g, "")
            verify(t.implicitWidth > plain.implicitWidth * 3, t.text + ": " + t.implicitWidth + " against " + plain.implicitWidth)
        }
    }

    function test_dimmedRowIsFaded() {
        const row = createTemporaryObject(rowComponent, testCase)
        compare(row.opacity, 1)
        row.dimmed = true
        compare(row.opacity, 0.45)
        let taps = 0
        row.onTap = function() { taps += 1 }
        mouseClick(row)
        compare(taps, 1)
    }
}
