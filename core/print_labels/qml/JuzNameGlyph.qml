import QtQuick
import Qirfa.Numerals
import Qirfa.PrintLabels

// A juz's name as its glyph in the "DudazUrodAdozi" font, on one line and never clipped; the
// text "الجزء " and its number when the font is not installed.
Text {
    id: root

    property int number: 1
    property real size: 16

    readonly property string label: "الجزء " + Numerals.format(number)

    text: NameGlyphs.juzFontAvailable ? NameGlyphs.juzGlyph(number) : label
    textFormat: Text.PlainText
    font.family: NameGlyphs.juzFontAvailable ? NameGlyphs.juzFamily : Qt.application.font.family
    font.pixelSize: Math.max(1, Math.round(NameGlyphs.scaledSize(size)))
    font.weight: Font.Normal
    lineHeight: 1.0
    wrapMode: Text.NoWrap
    maximumLineCount: 1
    clip: false

    Accessible.role: Accessible.StaticText
    Accessible.name: label
}
