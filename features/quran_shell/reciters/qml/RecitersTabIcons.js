.pragma library
// The reciters tab's icon names to glyphs of the kit's icon font (solid face).
var glyphs = {
    "grid": 0xF009, "gridSmall": 0xF00A, "list": 0xF03A, "lines": 0xF038, "move": 0xF047,
    "check": 0xF00C, "chevronLeft": 0xF053, "grip": 0xF58E, "volume": 0xF028, "listMusic": 0xF0CA,
    "undo": 0xF2EA, "info": 0xF05A, "circleCheck": 0xF058, "arrowDown": 0xF063, "sync": 0xF021
}
function glyph(name) { return glyphs[name] || 0xF111 }
