import QtQuick
import Qirfa.Theme

// Stand-in of the short tafsir's extras under its passage: the surah's aims (on its first
// ayah), the thematic passage and the benefits, each text as plain text in order.
Column {
    id: extrasView
    // {benefits: [{fromAyah, toAyah, texts}], passage: {fromAyah, toAyah, texts} or none,
    // surahAims: a text or none}
    property var extras: null
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    readonly property var texts: {
        const out = []
        if (!extras)
            return out
        if (typeof extras.surahAims === "string" && extras.surahAims.trim() !== "")
            out.push(extras.surahAims)
        if (extras.passage && extras.passage.texts)
            for (const t of extras.passage.texts)
                out.push(t)
        for (const b of (extras.benefits || []))
            for (const t of (b.texts || []))
                out.push(t)
        return out
    }
    spacing: 8
    Repeater {
        model: extrasView.texts
        delegate: Text {
            objectName: "mukhtasarExtra"
            required property string modelData
            width: extrasView.width
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
            font.family: AppTheme.current.font.family
            font.pixelSize: 14 * extrasView.textScale
            color: extrasView.textColor
        }
    }
}
