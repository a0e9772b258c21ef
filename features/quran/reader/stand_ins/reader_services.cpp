#include "features/quran/reader/stand_ins/reader_services.h"
