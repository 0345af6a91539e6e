// A local calendar date and time of day.
#pragma once

#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgSystemTime {
public:
    // All fields 0.
    tgSystemTime();

    // Reads the current local date and time into the fields.
    void getCurrentTime();

    tgInt4 year;    // four digits
    tgInt4 month;   // 1 to 12
    tgInt4 day;     // day of the month, 1 to 31
    tgInt4 hour;    // 0 to 23
    tgInt4 minute;  // 0 to 59
    tgInt4 second;  // 0 to 60 (leap second)
};

}  // namespace Tesselgrid_4
