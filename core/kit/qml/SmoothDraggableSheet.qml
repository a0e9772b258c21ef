pragma Singleton
import QtQuick

// The only maker of draggable sheets: SmoothDraggableSheet.show(context, content, initial,
// min, max, snapSizes) → a promise of the value the sheet closes with (undefined when
// dismissed). Use Kit.showAdaptiveSheet rather than this.
QtObject {
    // Made on first use, and the module is not imported here: the kit's files import the
    // module, so naming its types here would make them depend on themselves.
    property Component routeComponentMade: null
    function routeComponent() {
        if (!routeComponentMade)
            routeComponentMade = Qt.createComponent("SmoothDraggableSheetRoute.qml")
        return routeComponentMade
    }

    function show(context, content, initialSize, minSize, maxSize, snapSizes, wrapInScroll) {
        // The route clamps the initial size and picks the default snap sizes.
        return new Promise((resolve) => {
            const route = routeComponent().createObject(context, {
                contentComponent: content,
                wrapInScroll: !!wrapInScroll,
                requestedInitialSize: initialSize,
                minSize: minSize,
                maxSize: maxSize,
                requestedSnapSizes: (snapSizes === undefined) ? null : snapSizes,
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
