#include "tgTechConflictObserverMgr.h"

#include <vector>

#include "tgTechArrays.h"
#include "tgTechObserver.h"

namespace Tesselgrid_4 {

namespace {

tgObserverDispatcher<tgTech>* dispatcher() { return tgObserverDispatcher<tgTech>::ptr(); }

}  // namespace

tgTechConflictObserverMgr::~tgTechConflictObserverMgr() {}

void tgTechConflictObserverMgr::notify(tgTech* tech, tgTechConflictTypeEnum type, const tgObjectArray& objects)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchConflictObservers(tech, type, objects);
}

void tgTechConflictObserverMgr::notifyClearanceMeasure(const tgTechArray& techs)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchClearanceMeasureConflictObservers(techs);
}

void tgTechConflictObserverMgr::notifyDefaultManufacturingGrid(const tgTechArray& techs)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchDefaultManufacturingGridConflictObservers(techs);
}

void tgTechConflictObserverMgr::notifyGateGrounded(const tgTechArray& techs)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchGateGroundedConflictObservers(techs);
}

void tgTechConflictObserverMgr::notifyDBUPerUU(const tgTechArray& techs, tgViewType* viewType)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchDBUPerUUConflictObservers(techs, viewType);
}

void tgTechConflictObserverMgr::notifyUserUnits(const tgTechArray& techs, tgViewType* viewType)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchUserUnitsConflictObservers(techs, viewType);
}

void tgTechConflictObserverMgr::notifyProcessFamily(const tgTechArray& techs)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchProcessFamilyConflictObservers(techs);
}

void tgTechConflictObserverMgr::notifyExcludedLayer(tgTech* tech, const tgPhysicalLayer* excluding,
                                                    const tgLayer* layer)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchExcludedLayerConflictObservers(tech, excluding, layer);
}

// ---------------------------------------------------------------- accumulator

struct tgTechConflictAccumulator::Kept {
    struct Objects {
        tgTech* tech;
        tgTechConflictTypeEnum type;
        tgObjectArray objects;
    };
    struct Attr {
        tgTechArray techs;
        tgViewType* viewType;
    };
    struct Excluded {
        tgTech* tech;
        const tgPhysicalLayer* excluding;
        const tgLayer* layer;
    };
    // Attribute kinds in the order they are told.
    enum { clearance, grid, gate, dbu, units, family, numAttrKinds };

    std::vector<Objects> objects;
    std::vector<Attr> attrs[numAttrKinds];
    std::vector<Excluded> excluded;

    void keep(int kind, const tgTechArray& techs, tgViewType* viewType)
    {
        Attr a{tgTechArray(techs.getNumElements()), viewType};
        for (tgUInt4 k = 0; k < techs.getNumElements(); k++)
            a.techs.append(techs[k]);
        attrs[kind].push_back(std::move(a));
    }
};

tgTechConflictAccumulator::tgTechConflictAccumulator() : kept(new Kept) {}

tgTechConflictAccumulator::~tgTechConflictAccumulator() {}

void tgTechConflictAccumulator::notify(tgTech* tech, tgTechConflictTypeEnum type, const tgObjectArray& objects)
{
    Kept::Objects o{tech, type, tgObjectArray(objects.getNumElements())};
    for (tgUInt4 k = 0; k < objects.getNumElements(); k++)
        o.objects.append(objects[k]);
    kept->objects.push_back(std::move(o));
}

void tgTechConflictAccumulator::notifyClearanceMeasure(const tgTechArray& t) { kept->keep(Kept::clearance, t, nullptr); }
void tgTechConflictAccumulator::notifyDefaultManufacturingGrid(const tgTechArray& t)
{
    kept->keep(Kept::grid, t, nullptr);
}
void tgTechConflictAccumulator::notifyGateGrounded(const tgTechArray& t) { kept->keep(Kept::gate, t, nullptr); }
void tgTechConflictAccumulator::notifyDBUPerUU(const tgTechArray& t, tgViewType* v) { kept->keep(Kept::dbu, t, v); }
void tgTechConflictAccumulator::notifyUserUnits(const tgTechArray& t, tgViewType* v) { kept->keep(Kept::units, t, v); }
void tgTechConflictAccumulator::notifyProcessFamily(const tgTechArray& t) { kept->keep(Kept::family, t, nullptr); }

void tgTechConflictAccumulator::notifyExcludedLayer(tgTech* tech, const tgPhysicalLayer* excluding,
                                                    const tgLayer* layer)
{
    kept->excluded.push_back({tech, excluding, layer});
}

bool tgTechConflictAccumulator::hasConflicts() const
{
    if (!kept->objects.empty() || !kept->excluded.empty())
        return true;
    for (const auto& a : kept->attrs)
        if (!a.empty())
            return true;
    return false;
}

void tgTechConflictAccumulator::notifyAll()
{
    std::unique_ptr<Kept> all(std::move(kept));
    kept.reset(new Kept);
    tgTechConflictObserverMgr now;
    for (const Kept::Objects& o : all->objects)
        now.notify(o.tech, o.type, o.objects);
    for (const Kept::Attr& a : all->attrs[Kept::clearance])
        now.notifyClearanceMeasure(a.techs);
    for (const Kept::Attr& a : all->attrs[Kept::grid])
        now.notifyDefaultManufacturingGrid(a.techs);
    for (const Kept::Attr& a : all->attrs[Kept::gate])
        now.notifyGateGrounded(a.techs);
    for (const Kept::Attr& a : all->attrs[Kept::dbu])
        now.notifyDBUPerUU(a.techs, a.viewType);
    for (const Kept::Attr& a : all->attrs[Kept::units])
        now.notifyUserUnits(a.techs, a.viewType);
    for (const Kept::Attr& a : all->attrs[Kept::family])
        now.notifyProcessFamily(a.techs);
    for (const Kept::Excluded& x : all->excluded)
        now.notifyExcludedLayer(x.tech, x.excluding, x.layer);
}

}  // namespace Tesselgrid_4
