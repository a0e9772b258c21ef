pragma Singleton
import QtQuick

// The glass menu's presenter: GlassMenu.show(context, actions, theme, title, {anchor, note})
// returns a promise of the chosen action's value, or undefined when the menu closed without a
// choice. An action is {value, glyph, regular, title, subtitle, enabled}; the theme a
// ShareStudioTheme (readerShareTheme() from C++, GlassMenuRules.readerTheme() here).
QtObject {
    property Component routeComponentMade: null
    function routeComponent() {
        if (!routeComponentMade)
            routeComponentMade = Qt.createComponent("GlassMenuRoute.qml")
        return routeComponentMade
    }

    function show(context, actions, theme, title, options) {
        return new Promise(resolve => open(context, actions, theme, title, options,
                                           (chosen, value) => resolve(chosen ? value : undefined)))
    }

    // done(chosen, value) once the menu has closed; the route, or null when it cannot open.
    function open(context, actions, theme, title, options, done) {
        const o = options || {}
        const route = routeComponent().createObject(context, {
            actions: actions || [],
            theme: theme,
            title: title || "",
            note: o.note || "",
            anchor: o.anchor || null
        })
        if (!route) {
            console.warn("[GlassMenu] cannot open: " + routeComponent().errorString())
            done(false, undefined)
            return null
        }
        route.resolveFn = value => done(route.chosen, value)
        route.open()
        return route
    }

    // The C++ presenter's way in: `answerer.answer(chosen, value)` once closed.
    function openFor(context, actions, theme, title, anchor, note, answerer) {
        return open(context, actions, theme, title, { anchor: anchor, note: note },
                    (chosen, value) => answerer.answer(chosen, value))
    }
}
