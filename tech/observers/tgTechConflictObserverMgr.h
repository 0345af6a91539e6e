// Where the conflicts of a technology graph go. The plain manager tells the
// technology observers of each conflict the moment it is found; the
// accumulator keeps them and tells them all in notifyAll, by kind in a
// fixed order (objects, clearance measure, default manufacturing grid,
// gate grounded, database units per user unit, user units, process family,
// excluded layers), each kind in the order found. A check of proposed
// references uses the accumulator, so that observers hear of the conflicts
// only after the proposed graph is gone.
#pragma once
#include <memory>

#include "tgTechEnums.h"

namespace Tesselgrid_4 {

class tgLayer;
class tgObjectArray;
class tgPhysicalLayer;
class tgTech;
class tgTechArray;
class tgViewType;

class __attribute__((visibility("default"))) tgTechConflictObserverMgr {
public:
    tgTechConflictObserverMgr() = default;
    virtual ~tgTechConflictObserverMgr();
    tgTechConflictObserverMgr(const tgTechConflictObserverMgr&) = delete;
    tgTechConflictObserverMgr& operator=(const tgTechConflictObserverMgr&) = delete;

    virtual void notify(tgTech* tech, tgTechConflictTypeEnum type, const tgObjectArray& objects);
    virtual void notifyClearanceMeasure(const tgTechArray& techs);
    virtual void notifyDefaultManufacturingGrid(const tgTechArray& techs);
    virtual void notifyGateGrounded(const tgTechArray& techs);
    virtual void notifyDBUPerUU(const tgTechArray& techs, tgViewType* viewType);
    virtual void notifyUserUnits(const tgTechArray& techs, tgViewType* viewType);
    virtual void notifyProcessFamily(const tgTechArray& techs);
    virtual void notifyExcludedLayer(tgTech* tech, const tgPhysicalLayer* excluding, const tgLayer* layer);
};

class __attribute__((visibility("default"))) tgTechConflictAccumulator : public tgTechConflictObserverMgr {
public:
    tgTechConflictAccumulator();
    ~tgTechConflictAccumulator() override;

    void notify(tgTech* tech, tgTechConflictTypeEnum type, const tgObjectArray& objects) override;
    void notifyClearanceMeasure(const tgTechArray& techs) override;
    void notifyDefaultManufacturingGrid(const tgTechArray& techs) override;
    void notifyGateGrounded(const tgTechArray& techs) override;
    void notifyDBUPerUU(const tgTechArray& techs, tgViewType* viewType) override;
    void notifyUserUnits(const tgTechArray& techs, tgViewType* viewType) override;
    void notifyProcessFamily(const tgTechArray& techs) override;
    void notifyExcludedLayer(tgTech* tech, const tgPhysicalLayer* excluding, const tgLayer* layer) override;

    // Tells the technology observers of everything kept, then forgets it.
    void notifyAll();
    bool hasConflicts() const;

private:
    struct Kept;
    std::unique_ptr<Kept> kept;
};

}  // namespace Tesselgrid_4
