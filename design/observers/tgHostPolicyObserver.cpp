#include "tgHostPolicyObserver.h"

namespace Tesselgrid_4 {

tgHostPolicyObserver::tgHostPolicyObserver(Report report, void* context)
    : reportFn(report), context(context), counts{0, 0, 0}, generation0(*this), generation1(*this)
{
}

tgHostPolicyObserver::~tgHostPolicyObserver() {}

void tgHostPolicyObserver::report(ViolationEnum violation, const tgBaseObserver* observer, const char* name,
                                  const tgObject* object)
{
    counts[violation]++;
    if (reportFn)
        reportFn(violation, observer, name, object, context);
}

}  // namespace Tesselgrid_4
