pragma Singleton
import QtQuick

// ReaderMenuPanel.show(context, anchor, sections) → a promise of the chosen command's id, or
// null when the menu closes without a choice (barrier, Escape). `anchor` is a rectangle in
// window coordinates; `options.bottomInset` the window's bottom safe inset.
QtObject {
    // Made on first use: naming the module's own route type here would make it depend on itself.
    property Component routeComponentMade: null
    function routeComponent() {
        if (!routeComponentMade)
            routeComponentMade = Qt.createComponent("ReaderMenuRoute.qml")
        return routeComponentMade
    }

    function show(context, anchor, sections, options) {
        return new Promise((resolve) => {
            // Owned by the window, so a button that goes away leaves the open menu alone.
            const window = context && context.Window ? context.Window.window : null
            const route = routeComponent().createObject(window ? window.contentItem : context, {
                anchorRect: anchor,
                sections: sections,
                safeBottomInset: (options && options.bottomInset) || 0,
                resolveFn: function (value) { resolve(value === undefined ? null : value) }
            })
            if (!route) {
                console.warn("reader menu:", routeComponent().errorString())
                resolve(null)
                return
            }
            route.open()
        })
    }
}
