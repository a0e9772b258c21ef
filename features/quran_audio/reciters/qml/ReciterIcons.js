.pragma library
// The reciter screen's icon names to glyphs of the kit's icon font (solid face).
var glyphs = {
    "cloudDownload": 0xF0ED, "circleCheck": 0xF058, "clock": 0xF017, "play": 0xF04B,
    "pause": 0xF04C, "rotate": 0xF2F9, "sync": 0xF021, "circle": 0xF111, "download": 0xF019,
    "listCheck": 0xF0AE, "xmark": 0xF00D, "refresh": 0xF021, "info": 0xF05A, "shuffle": 0xF074,
    "check": 0xF00C, "chevronRight": 0xF054, "repeat": 0xF363, "repeatOne": 0xF2F9, "list": 0xF03A
}
function glyph(name) { return glyphs[name] || 0xF111 }
