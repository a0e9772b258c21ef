pragma Singleton
import QtQuick
import Qirfa.Kit

// The only maker of draggable sheets: SmoothDraggableSheet.show(context, content, initial,
// min, max, snapSizes) → a promise of the value the sheet closes with (undefined when
// dismissed). Use Kit.showAdaptiveSheet rather than this.
QtObject {
    property Component routeComponent: Component { SmoothDraggableSheetRoute {} }

    function show(context, content, initialSize, minSize, maxSize, snapSizes, wrapInScroll) {
        const initial = KitRules.clampSize(initialSize, minSize, maxSize)
        const snaps = (snapSizes === undefined || snapSizes === null)
            ? KitRules.defaultSnapSizes(initial, minSize, maxSize) : snapSizes
        return new Promise((resolve) => {
            const route = routeComponent.createObject(context, {
                contentComponent: content,
                wrapInScroll: !!wrapInScroll,
                initialSize: initial,
                minSize: minSize,
                maxSize: maxSize,
                snapSizes: snaps,
                resolveFn: resolve
            })
            if (!route) {
                resolve(undefined)
                return
            }
            route.open()
        })
    }
}
