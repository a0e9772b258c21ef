.pragma library
// The tafsir reader's icon names to glyphs of the kit's icon font.
var glyphs = {
    "info": 0xF05A, "bookmark": 0xF02E, "bookmarkOutline": 0xF02E, "copy": 0xF0C5, "share": 0xF1E0,
    "search": 0xF002, "chevronRight": 0xF054, "chevronLeft": 0xF053, "chevronDown": 0xF078,
    "bookOpen": 0xF518, "sliders": 0xF1DE, "minus": 0xF068, "plus": 0xF067, "bookmarks": 0xF02E,
    "download": 0xF019, "circleCheck": 0xF058, "circle": 0xF111, "trash": 0xF1F8, "xmark": 0xF00D,
    "bookBookmark": 0xE0BB, "stop": 0xF04D
}
function glyph(name) { return glyphs[name] || 0xF05A }
// The outlined (regular) form.
function regular(name) { return name === "bookmarkOutline" || name === "circle" }
