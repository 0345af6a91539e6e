// The plug-in's observers of library-side definition lists and their
// members: they keep the mirrors of the component's table in step with
// what applications change through the library side. A plug-in failure
// inside becomes tgDMError 3117 naming the member observer.
#pragma once

#include "tgLibDefListObserver.h"
#include "tgObserver.h"

namespace Tesselgrid_4 {
class tgLibDefListMem;
}

namespace tgNativeLibDefPI {

class tgNativeLibDefListTbl;

class tgNativeLibDefListMemObserver : public Tesselgrid_4::tgVersionedObserver<Tesselgrid_4::tgLibDefListMem, 0u> {
public:
    tgNativeLibDefListMemObserver(tgNativeLibDefListTbl& table, Tesselgrid_4::tgUInt4 priority, int enabled);

    void onPostCreate(Tesselgrid_4::tgLibDefListMem* mem) override;
    void onPreDestroy(Tesselgrid_4::tgLibDefListMem* mem) override;
    void onPostModify(Tesselgrid_4::tgLibDefListMem* mem, Tesselgrid_4::tgLibDefListMemModTypeEnum kind) override;

private:
    tgNativeLibDefListTbl& table;
};

class tgNativeLibDefListObserver : public Tesselgrid_4::tgVersionedObserver<Tesselgrid_4::tgLibDefList, 1u> {
public:
    tgNativeLibDefListObserver(tgNativeLibDefListTbl& table, Tesselgrid_4::tgUInt4 priority, int enabled);

    void onPreDestroy(Tesselgrid_4::tgLibDefList* list) override;

private:
    tgNativeLibDefListTbl& table;
};

}  // namespace tgNativeLibDefPI
