.pragma library
// The queue sheet's and the playlists' icon names to glyphs of the kit's icon font.
var glyphs = {
    "plus": 0xF067, "minus": 0xF068, "xmark": 0xF00D, "check": 0xF00C, "shuffle": 0xF074,
    "repeat": 0xF363, "repeatOne": 0xF2F9, "list": 0xF03A, "volume": 0xF028, "pause": 0xF04C,
    "play": 0xF04B, "chevronLeft": 0xF053, "circleCheck": 0xF058, "circle": 0xF111,
    "bookmark": 0xF02E, "pen": 0xF304, "info": 0xF05A
}
function glyph(name) { return glyphs[name] || 0xF03A }
