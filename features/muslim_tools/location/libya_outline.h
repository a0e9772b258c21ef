#pragma once

namespace sq {

// Whether a position (degrees) lies inside Libya's outline, a polygon of 23 vertices, by the
// even-odd crossing rule. Coarse on purpose: an offshore field north of the coast is outside,
// though the built-in places list it as Libyan.
bool isInLibya(double latitude, double longitude);

} // namespace sq
