.pragma library
// The player's icon names to glyphs of the kit's icon font (solid face).
var glyphs = {
    "play": 0xF04B, "pause": 0xF04C, "error": 0xF06A, "download": 0xF019, "repair": 0xF2F9,
    "info": 0xF05A, "list": 0xF03A, "stop": 0xF04D, "repeat": 0xF363, "infinity": 0xF534,
    "stepForward": 0xF051, "stepBackward": 0xF048, "rotateRight": 0xF2F9, "rotateLeft": 0xF2EA,
    "forwardFast": 0xF050, "backwardFast": 0xF049, "forward": 0xF04E, "backward": 0xF04A,
    "headphones": 0xF025, "nextAyah": 0xF051, "gear": 0xF013, "repeatOne": 0xF2F9
}
function glyph(name) { return glyphs[name] || 0xF04B }
