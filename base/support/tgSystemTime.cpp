#include "tgSystemTime.h"

#include <ctime>

namespace Tesselgrid_4 {

tgSystemTime::tgSystemTime() : year(0), month(0), day(0), hour(0), minute(0), second(0) {}

void tgSystemTime::getCurrentTime()
{
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local)) {
        return;
    }
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

}  // namespace Tesselgrid_4
