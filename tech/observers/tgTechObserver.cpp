#include "tgTechObserver.h"

#include "tgDMObservers.h"
#include "tgName.h"
#include "tgTechArrays.h"

namespace Tesselgrid_4 {

namespace {

typedef tgTechObserver O;

const tgObject* objectOf(const tgTech* tech) { return tgObserverObject(tech); }
const tgObject* objectOf(const tgLib* lib) { return tgObserverObject(lib); }

// Every enabled observer of the list; the object's database is marked as
// notifying for the walk unless it is being purged.
template <class Obj, class F>
void notify(Obj* obj, bool mark, const char* name, F call)
{
    tgNotifyDMDataObservers<O>(O::first(), objectOf(obj), mark, name, call);
}

// The dispatcher of the one generation this library installs.
class tgTechObserverDispatcherPvt : public tgObserverDispatcher<tgTech> {
public:
    static tgTechObserverDispatcherPvt* get()
    {
        return tgObserverDispatcherInstance<tgTech, tgTechObserverDispatcherPvt>();
    }

    void dispatchCreateObservers(tgTech* t) override
    {
        notify(t, true, "onCreate", [&](O* o) { o->onCreate(t); });
    }
    void dispatchFirstOpenObservers(tgTech* t) override
    {
        notify(t, true, "onFirstOpen", [&](O* o) { o->onFirstOpen(t); });
    }
    void dispatchPurgeObservers(tgTech* t) override
    {
        notify(t, false, "onPurge", [&](O* o) { o->onPurge(t); });
    }
    void dispatchPreReopenObservers(tgTech* t, char mode) override
    {
        notify(t, true, "onPreReopen", [&](O* o) { o->onPreReopen(t, mode); });
    }
    void dispatchPostReopenObservers(tgTech* t, char mode) override
    {
        notify(t, true, "onPostReopen", [&](O* o) { o->onPostReopen(t, mode); });
    }
    void dispatchTruncateObservers(tgTech* t) override
    {
        notify(t, true, "onTruncate", [&](O* o) { o->onTruncate(t); });
    }
    void dispatchPreSaveObservers(tgTech* t) override
    {
        notify(t, true, "onPreSave", [&](O* o) { o->onPreSave(t); });
    }
    void dispatchPostSaveObservers(tgTech* t, int ok) override
    {
        notify(t, true, "onPostSave", [&](O* o) { o->onPostSave(t, ok); });
    }
    void dispatchPreSaveAsObservers(tgTech* t) override
    {
        notify(t, true, "onPreSaveAs", [&](O* o) { o->onPreSaveAs(t); });
    }
    void dispatchPostSaveAsObservers(tgTech* t, int ok) override
    {
        notify(t, true, "onPostSaveAs", [&](O* o) { o->onPostSaveAs(t, ok); });
    }
    void dispatchPreModifyObservers(tgTech* t, tgTechModTypeEnum m) override
    {
        notify(t, true, "onPreModify", [&](O* o) { o->onPreModify(t, m); });
    }
    void dispatchPostModifyObservers(tgTech* t, tgTechModTypeEnum m) override
    {
        notify(t, true, "onPostModify", [&](O* o) { o->onPostModify(t, m); });
    }
    void dispatchConflictObservers(tgTech* t, tgTechConflictTypeEnum type, const tgObjectArray& objects) override
    {
        notify(t, true, "onConflict", [&](O* o) { o->onConflict(t, type, objects); });
    }
    void dispatchUnboundRefObservers(tgTech* t, tgTechHeader* h) override
    {
        notify(t, true, "onUnboundRef", [&](O* o) { o->onUnboundRef(t, h); });
    }
    // Attribute conflicts are told with the technology whose graph was
    // searched (the first of the array).
    void dispatchClearanceMeasureConflictObservers(const tgTechArray& ts) override
    {
        notify(ts[0], true, "onClearanceMeasureConflict", [&](O* o) { o->onClearanceMeasureConflict(ts); });
    }
    void dispatchDefaultManufacturingGridConflictObservers(const tgTechArray& ts) override
    {
        notify(ts[0], true, "onDefaultManufacturingGridConflict",
               [&](O* o) { o->onDefaultManufacturingGridConflict(ts); });
    }
    void dispatchGateGroundedConflictObservers(const tgTechArray& ts) override
    {
        notify(ts[0], true, "onGateGroundedConflict", [&](O* o) { o->onGateGroundedConflict(ts); });
    }
    void dispatchDBUPerUUConflictObservers(const tgTechArray& ts, tgViewType* v) override
    {
        notify(ts[0], true, "onDBUPerUUConflict", [&](O* o) { o->onDBUPerUUConflict(ts, v); });
    }
    void dispatchUserUnitsConflictObservers(const tgTechArray& ts, tgViewType* v) override
    {
        notify(ts[0], true, "onUserUnitsConflict", [&](O* o) { o->onUserUnitsConflict(ts, v); });
    }
    void dispatchProcessFamilyConflictObservers(const tgTechArray& ts) override
    {
        notify(ts[0], true, "onProcessFamilyConflict", [&](O* o) { o->onProcessFamilyConflict(ts); });
    }
    void dispatchExcludedLayerConflictObservers(tgTech* t, const tgPhysicalLayer* x, const tgLayer* l) override
    {
        notify(t, true, "onExcludedLayerConflict", [&](O* o) { o->onExcludedLayerConflict(t, x, l); });
    }
    void dispatchPreOpenRefsObservers(tgTech* t) override
    {
        notify(t, true, "onPreOpenRefs", [&](O* o) { o->onPreOpenRefs(t); });
    }
    void dispatchPostOpenRefsObservers(tgTech* t) override
    {
        notify(t, true, "onPostOpenRefs", [&](O* o) { o->onPostOpenRefs(t); });
    }
    void dispatchPreAttachObservers(tgLib* lib, const tgScalarName& name) override
    {
        notify(lib, false, "onPreAttach", [&](O* o) { o->onPreAttach(lib, name); });
    }
    void dispatchPostAttachObservers(tgLib* lib, const tgScalarName& name) override
    {
        notify(lib, false, "onPostAttach", [&](O* o) { o->onPostAttach(lib, name); });
    }
    void dispatchPreDetachObservers(tgLib* lib) override
    {
        notify(lib, false, "onPreDetach", [&](O* o) { o->onPreDetach(lib); });
    }
    void dispatchPostDetachObservers(tgLib* lib) override
    {
        notify(lib, false, "onPostDetach", [&](O* o) { o->onPostDetach(lib); });
    }
};

}  // namespace

void tgObserverDispatcher<tgTech>::init(unsigned) { install(tgTechObserverDispatcherPvt::get()); }

// ---------------------------------------------------------------- mixed

typedef tgMixedObserverDispatcher<tgTech> M;
typedef tgObserverDispatcher<tgTech> D;

void M::dispatchCreateObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchCreateObservers(t); });
}
void M::dispatchFirstOpenObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchFirstOpenObservers(t); });
}
void M::dispatchPurgeObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPurgeObservers(t); });
}
void M::dispatchPreReopenObservers(tgTech* t, char mode)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPreReopenObservers(t, mode); });
}
void M::dispatchPostReopenObservers(tgTech* t, char mode)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPostReopenObservers(t, mode); });
}
void M::dispatchTruncateObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchTruncateObservers(t); });
}
void M::dispatchPreSaveObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPreSaveObservers(t); });
}
void M::dispatchPostSaveObservers(tgTech* t, int ok)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPostSaveObservers(t, ok); });
}
void M::dispatchPreSaveAsObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPreSaveAsObservers(t); });
}
void M::dispatchPostSaveAsObservers(tgTech* t, int ok)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPostSaveAsObservers(t, ok); });
}
void M::dispatchPreModifyObservers(tgTech* t, tgTechModTypeEnum m)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPreModifyObservers(t, m); });
}
void M::dispatchPostModifyObservers(tgTech* t, tgTechModTypeEnum m)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPostModifyObservers(t, m); });
}
void M::dispatchUnboundRefObservers(tgTech* t, tgTechHeader* h)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchUnboundRefObservers(t, h); });
}
void M::dispatchConflictObservers(tgTech* t, tgTechConflictTypeEnum type, const tgObjectArray& objects)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchConflictObservers(t, type, objects); });
}
void M::dispatchClearanceMeasureConflictObservers(const tgTechArray& ts)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchClearanceMeasureConflictObservers(ts); });
}
void M::dispatchDefaultManufacturingGridConflictObservers(const tgTechArray& ts)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchDefaultManufacturingGridConflictObservers(ts); });
}
void M::dispatchGateGroundedConflictObservers(const tgTechArray& ts)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchGateGroundedConflictObservers(ts); });
}
void M::dispatchDBUPerUUConflictObservers(const tgTechArray& ts, tgViewType* v)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchDBUPerUUConflictObservers(ts, v); });
}
void M::dispatchUserUnitsConflictObservers(const tgTechArray& ts, tgViewType* v)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchUserUnitsConflictObservers(ts, v); });
}
void M::dispatchProcessFamilyConflictObservers(const tgTechArray& ts)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchProcessFamilyConflictObservers(ts); });
}
void M::dispatchExcludedLayerConflictObservers(tgTech* t, const tgPhysicalLayer* x, const tgLayer* l)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchExcludedLayerConflictObservers(t, x, l); });
}
void M::dispatchPreOpenRefsObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPreOpenRefsObservers(t); });
}
void M::dispatchPostOpenRefsObservers(tgTech* t)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPostOpenRefsObservers(t); });
}
void M::dispatchPreAttachObservers(tgLib* lib, const tgScalarName& name)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPreAttachObservers(lib, name); });
}
void M::dispatchPostAttachObservers(tgLib* lib, const tgScalarName& name)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPostAttachObservers(lib, name); });
}
void M::dispatchPreDetachObservers(tgLib* lib)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPreDetachObservers(lib); });
}
void M::dispatchPostDetachObservers(tgLib* lib)
{
    tgForEachInstalled<tgTech>([&](D* d) { d->dispatchPostDetachObservers(lib); });
}

void tgInitTechObservers(unsigned minorRevision)
{
    tgInitDMObservers(minorRevision);
    tgObserverDispatcher<tgTech>::init(minorRevision);
    tgObserverDispatcher<tgTechHeader>::init(minorRevision);
}

}  // namespace Tesselgrid_4
