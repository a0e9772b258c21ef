import QtQuick
import Qirfa.Kit

// A switch row over one of the state's rows: the switch writes the moved value, a tap
// anywhere else flips it; a disabled row is inert.
SettingsTile {
    id: tile

    property QtObject row: null

    objectName: row ? "switch-" + row.rowId : ""
    glyph: row ? row.glyph : 0
    regularGlyph: row ? row.regularGlyph : false
    islamicon: row ? row.islamicon : ""
    title: row ? row.title : ""
    subtitle: row ? row.subtitle : ""
    newFeatureId: row ? row.newFeatureId : ""
    tappable: row !== null && row.enabled
    // The row marks its feature itself before it flips.
    marksFeature: false
    tapAction: function () { tile.row.tap() }

    trailing: Component {
        QirfaAdaptiveSwitch {
            objectName: "switch"
            value: tile.row ? tile.row.checked : false
            enabled: tile.row ? tile.row.enabled : false
            onSwitched: on => tile.row.setChecked(on)
        }
    }
}
