// Observers of technology databases, and the observed kinds of this
// library. Technology databases tell their observers of their life (made,
// first opened, purged, reopened, truncated, saved), of every change of
// their attributes and references, of references that cannot be bound,
// and of libraries attached to and detached from them. The events go
// through the dispatcher installed in the slot of tgTech, which calls the
// observers of one list in ascending priority.
//
// This library installs one observer generation (tgVersionedObserver<tgTech,
// 1u>); the other generations and the conflict events come with the
// observers of technology objects.
#pragma once
#include "tgBaseObserver.h"
#include "tgDMObserverBase.h"
#include "tgObserver.h"
#include "tgObserverDispatcher.h"
#include "tgTechEnums.h"

namespace Tesselgrid_4 {

class tgLayer;
class tgLib;
class tgObjectArray;
class tgPhysicalLayer;
class tgScalarName;
class tgTech;
class tgTechArray;
class tgTechHeader;
class tgViewType;

template <>
struct tgObserverTraits<tgTech> {
    static constexpr tgObserverKindEnum kind = tgcOwnObserverKind;
};

// Technology headers are table-held objects observed through the base
// templates; binding and unbinding are their modifications.
template <>
struct tgObserverTraits<tgTechHeader> {
    static constexpr tgObserverKindEnum kind = tgcObjectObserverKind;
    typedef tgTechHeaderModTypeEnum modType;
};

template <>
class tgVersionedObserver<tgTech, 1u, tgcOwnObserverKind>
    : public tgDMListObserver<tgVersionedObserver<tgTech, 1u, tgcOwnObserverKind>> {
public:
    typedef tgDMListObserver<tgVersionedObserver<tgTech, 1u, tgcOwnObserverKind>> List;
    using List::first;

    tgVersionedObserver(tgUInt4 priority = 0, int enabled = 1) : List(priority, enabled) {}

    virtual void onCreate(tgTech*) {}
    virtual void onFirstOpen(tgTech*) {}
    virtual void onPurge(tgTech*) {}
    virtual void onPreReopen(tgTech*, char) {}
    virtual void onPostReopen(tgTech*, char) {}
    virtual void onTruncate(tgTech*) {}
    virtual void onPreSave(tgTech*) {}
    virtual void onPostSave(tgTech*, int) {}
    virtual void onPreSaveAs(tgTech*) {}
    virtual void onPostSaveAs(tgTech*, int) {}
    virtual void onPreModify(tgTech*, tgTechModTypeEnum) {}
    virtual void onPostModify(tgTech*, tgTechModTypeEnum) {}
    // Objects of one kind that the graph of the technology cannot tell
    // apart, the first in graph order first.
    virtual void onConflict(tgTech*, tgTechConflictTypeEnum, const tgObjectArray&) {}
    virtual void onUnboundRef(tgTech*, tgTechHeader*) {}
    // Attributes that technologies of a graph set differently: the
    // technology whose graph was searched first, then those that disagree
    // with it, in graph order.
    virtual void onClearanceMeasureConflict(const tgTechArray&) {}
    virtual void onDefaultManufacturingGridConflict(const tgTechArray&) {}
    virtual void onGateGroundedConflict(const tgTechArray&) {}
    virtual void onDBUPerUUConflict(const tgTechArray&, tgViewType*) {}
    virtual void onUserUnitsConflict(const tgTechArray&, tgViewType*) {}
    virtual void onProcessFamilyConflict(const tgTechArray&) {}
    // A layer of the graph bears a name another physical layer excludes.
    virtual void onExcludedLayerConflict(tgTech*, const tgPhysicalLayer*, const tgLayer*) {}
    virtual void onPreOpenRefs(tgTech*) {}
    virtual void onPostOpenRefs(tgTech*) {}
    virtual void onPreAttach(tgLib*, const tgScalarName&) {}
    virtual void onPostAttach(tgLib*, const tgScalarName&) {}
    virtual void onPreDetach(tgLib*) {}
    virtual void onPostDetach(tgLib*) {}
};

typedef tgVersionedObserver<tgTech, 1u> tgTechObserver;

// The dispatcher of technology database events. Each call walks the list
// of the generation the dispatcher serves; the database of the technology
// is marked as notifying for the walk (except for purge), so that a close
// or purge from inside an observer is refused as the base core refuses it.
template <>
class tgObserverDispatcher<tgTech, tgcOwnObserverKind>
    : public tgObserverDispatcherSlot<tgTech, tgObserverDispatcher<tgTech, tgcOwnObserverKind>> {
public:
    virtual void dispatchCreateObservers(tgTech* tech) = 0;
    virtual void dispatchFirstOpenObservers(tgTech* tech) = 0;
    virtual void dispatchPurgeObservers(tgTech* tech) = 0;
    virtual void dispatchPreReopenObservers(tgTech* tech, char mode) = 0;
    virtual void dispatchPostReopenObservers(tgTech* tech, char mode) = 0;
    virtual void dispatchTruncateObservers(tgTech* tech) = 0;
    virtual void dispatchPreSaveObservers(tgTech* tech) = 0;
    virtual void dispatchPostSaveObservers(tgTech* tech, int succeeded) = 0;
    virtual void dispatchPreSaveAsObservers(tgTech* tech) = 0;
    virtual void dispatchPostSaveAsObservers(tgTech* tech, int succeeded) = 0;
    virtual void dispatchPreModifyObservers(tgTech* tech, tgTechModTypeEnum modType) = 0;
    virtual void dispatchPostModifyObservers(tgTech* tech, tgTechModTypeEnum modType) = 0;
    virtual void dispatchConflictObservers(tgTech* tech, tgTechConflictTypeEnum type, const tgObjectArray& objects) = 0;
    virtual void dispatchUnboundRefObservers(tgTech* tech, tgTechHeader* header) = 0;
    virtual void dispatchClearanceMeasureConflictObservers(const tgTechArray& techs) = 0;
    virtual void dispatchDefaultManufacturingGridConflictObservers(const tgTechArray& techs) = 0;
    virtual void dispatchGateGroundedConflictObservers(const tgTechArray& techs) = 0;
    virtual void dispatchDBUPerUUConflictObservers(const tgTechArray& techs, tgViewType* viewType) = 0;
    virtual void dispatchUserUnitsConflictObservers(const tgTechArray& techs, tgViewType* viewType) = 0;
    virtual void dispatchProcessFamilyConflictObservers(const tgTechArray& techs) = 0;
    virtual void dispatchExcludedLayerConflictObservers(tgTech* tech, const tgPhysicalLayer* excluding,
                                                        const tgLayer* layer) = 0;
    virtual void dispatchPreOpenRefsObservers(tgTech* tech) = 0;
    virtual void dispatchPostOpenRefsObservers(tgTech* tech) = 0;
    virtual void dispatchPreAttachObservers(tgLib* lib, const tgScalarName& techLibName) = 0;
    virtual void dispatchPostAttachObservers(tgLib* lib, const tgScalarName& techLibName) = 0;
    virtual void dispatchPreDetachObservers(tgLib* lib) = 0;
    virtual void dispatchPostDetachObservers(tgLib* lib) = 0;

    // Installs the dispatcher of the generation this library serves.
    static void init(unsigned revision);

protected:
    ~tgObserverDispatcher() = default;
};

typedef tgObserverDispatcher<tgTech> tgTechObserverDispatcher;

// Forwards every event to each installed dispatcher in installation order.
template <>
class tgMixedObserverDispatcher<tgTech, tgcOwnObserverKind>
    : public tgMixedObserverDispatcherBase<tgTech, tgMixedObserverDispatcher<tgTech, tgcOwnObserverKind>> {
public:
    void dispatchCreateObservers(tgTech* t) override;
    void dispatchFirstOpenObservers(tgTech* t) override;
    void dispatchPurgeObservers(tgTech* t) override;
    void dispatchPreReopenObservers(tgTech* t, char mode) override;
    void dispatchPostReopenObservers(tgTech* t, char mode) override;
    void dispatchTruncateObservers(tgTech* t) override;
    void dispatchPreSaveObservers(tgTech* t) override;
    void dispatchPostSaveObservers(tgTech* t, int succeeded) override;
    void dispatchPreSaveAsObservers(tgTech* t) override;
    void dispatchPostSaveAsObservers(tgTech* t, int succeeded) override;
    void dispatchPreModifyObservers(tgTech* t, tgTechModTypeEnum m) override;
    void dispatchPostModifyObservers(tgTech* t, tgTechModTypeEnum m) override;
    void dispatchConflictObservers(tgTech* t, tgTechConflictTypeEnum type, const tgObjectArray& objects) override;
    void dispatchUnboundRefObservers(tgTech* t, tgTechHeader* h) override;
    void dispatchClearanceMeasureConflictObservers(const tgTechArray& techs) override;
    void dispatchDefaultManufacturingGridConflictObservers(const tgTechArray& techs) override;
    void dispatchGateGroundedConflictObservers(const tgTechArray& techs) override;
    void dispatchDBUPerUUConflictObservers(const tgTechArray& techs, tgViewType* viewType) override;
    void dispatchUserUnitsConflictObservers(const tgTechArray& techs, tgViewType* viewType) override;
    void dispatchProcessFamilyConflictObservers(const tgTechArray& techs) override;
    void dispatchExcludedLayerConflictObservers(tgTech* tech, const tgPhysicalLayer* excluding,
                                                const tgLayer* layer) override;
    void dispatchPreOpenRefsObservers(tgTech* t) override;
    void dispatchPostOpenRefsObservers(tgTech* t) override;
    void dispatchPreAttachObservers(tgLib* lib, const tgScalarName& name) override;
    void dispatchPostAttachObservers(tgLib* lib, const tgScalarName& name) override;
    void dispatchPreDetachObservers(tgLib* lib) override;
    void dispatchPostDetachObservers(tgLib* lib) override;
};

// Installs the technology dispatchers for the observer generation of the
// revision (the library-management ones first): technology databases and
// technology headers.
__attribute__((visibility("default"))) void tgInitTechObservers(unsigned minorRevision);

}  // namespace Tesselgrid_4
