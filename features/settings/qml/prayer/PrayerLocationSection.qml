import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.SettingsScreens

// The "أوقات الصلاة" section: the city row with its two chips, the method row, today's times
// and the countdown. Nothing, of no size, when no prayer-times controller is registered.
Item {
    id: root

    readonly property alias model: sectionState

    objectName: "section-prayer"
    width: parent ? parent.width : 0
    height: sectionState.available ? section.height : 0
    visible: sectionState.available

    PrayerLocationSectionState { id: sectionState }

    function showCityPicker() {
        return Kit.showAdaptiveSheet(root, 0.85, { scrollableBuilder: cityPicker, minSize: 0.5, maxSize: 0.95 })
    }
    function showMethodPicker() {
        return Kit.showAdaptiveSheet(root, 0.75, { builder: methodPicker })
    }

    Component { id: chevron; Chevron {} }
    Component {
        id: cityPicker
        CityPickerSheet { controller: sectionState.controller }
    }
    Component {
        id: methodPicker
        MethodPickerSheet { rows: sectionState.methodRows(); chooseAction: id => sectionState.chooseMethod(id) }
    }

    SettingsSection {
        id: section
        visible: sectionState.available
        title: "أوقات الصلاة"

        SettingsTile {
            objectName: "row-prayer-city"
            glyph: 0xF3C5
            title: "المدينة"
            valueLine: sectionState.cityValue

            Flow {
                width: parent ? parent.width : 0
                spacing: 8
                LocationActionChip {
                    objectName: "chip-locate"
                    glyph: 0xF601
                    label: "حدّد موقعي"
                    busy: sectionState.detecting
                    tapAction: function () { sectionState.detectLocation() }
                }
                LocationActionChip {
                    objectName: "chip-choose-city"
                    glyph: Fa.magnifyingGlass
                    label: "اختر مدينة"
                    tapAction: function () { root.showCityPicker() }
                }
            }
        }

        // In Libya on the Libyan table the times are the table's: a plain row saying so.
        SettingsTile {
            objectName: sectionState.libyanSource ? "row-prayer-source" : "row-prayer-method"
            glyph: sectionState.libyanSource ? 0xF0CE : 0xF14E
            title: sectionState.libyanSource ? "مصدر المواقيت" : "طريقة الحساب"
            subtitle: sectionState.libyanSource ? "لكل مدينة ليبية جدولها اليومي، ولا تُحسب بطريقة فلكية." : ""
            valueLine: sectionState.methodLabel
            trailing: sectionState.libyanSource ? null : chevron
            tapAction: sectionState.libyanSource ? null : function () { root.showMethodPicker() }
        }

        PrayerTimesDisplay { model: sectionState }
    }
}
