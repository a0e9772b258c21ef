/*
 * Creates the one shared arrangement on the first call.
 */
#include "core/stand_ins/reciter_arrangement.h"

namespace sq {

ReciterArrangement& ReciterArrangement::instance()
{
    static ReciterArrangement arrangement;
    return arrangement;
}

} // namespace sq
