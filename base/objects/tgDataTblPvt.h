// Private templates of the data tables, for their sources and those of the
// derived tables.
#pragma once

#include "tgDataTbl.h"
#include "tgObjectPage.h"

namespace Tesselgrid_4 {

template <class F>
void tgDataTbl::fillSlots(tgObjectPageTbl* pageTbl, F&& byteOf)
{
    if (numUsed == 0)
        return;
    const tgUInt4 perPage = tgObjectPageBase::numSlots;
    pageTbl->addPages((numUsed - 1) / perPage + 1);
    for (tgUInt4 k = 0; k * perPage < numUsed; k++) {
        tgObjectPage* page = pageTbl->getPage(k);
        const tgUInt4 first = k * perPage;
        const tgUInt4 n = numUsed - first < perPage ? numUsed - first : perPage;
        for (tgUInt4 s = 0; s < n; s++)
            if (!isDeleted(first + s))
                page->setSlot(s, byteOf(first + s));
    }
}

}  // namespace Tesselgrid_4
