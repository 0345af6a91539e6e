// The bases of every data table of a design database.
//
// tgDesignDataTbl: the base of all design tables. It keeps the marker flag
// of each object (set by the marker table when the object is attached to a
// marker) and honours it before an object is modified or destroyed, offers
// the figure editing operations with do-nothing defaults, and can destroy
// all its objects when the block that owns them goes.
//
// tgDesignEMHDataTbl: the tables of the embedded module hierarchy; they
// also pass application-data changes and time stamps on to the occurrence
// headers that use their design as master.
//
// tgDesignHeaderTbl: master headers; each header is threaded, through its
// used-in member (a run-time column, never stored), into the list of
// headers of any open design that refer to the same master.
//
// The marker and occurrence-header tables come with later subsystems: they
// register what these bases call (tgDesignDataTbl::setMarkerOps,
// tgDesignEMHDataTbl::setOccHeaderOps); until then nothing is called.
#pragma once
#include "tgDataTbl.h"
#include "tgDesignDataType.h"
#include "tgUsedInMemTbl.h"

namespace Tesselgrid_4 {

class tgDesignData;
class tgFigCopyMoveHash;
class tgFigCopyMovePolicy;
class tgFigTransformHash;
class tgTransform;

class __attribute__((visibility("default"))) tgDesignDataTbl : public tgDataTbl {
public:
    static constexpr tgUInt8 markerFlagID = 512;
    static constexpr tgUInt2 markerFlag = 0x0200;

    // What the marker table does for the bases, registered with it.
    struct MarkerOps {
        // Destroys the markers of the object that go when it is modified.
        void (*objModified)(tgDesignData* design, tgUInt4 index, tgUInt4 dataType);
        // Detaches the object from every marker.
        void (*detachFromAll)(tgDesignData* design, tgUInt4 index, tgUInt4 dataType);
    };
    static void setMarkerOps(const MarkerOps& ops);

    tgDesignDataTbl(tgDesignData* design, tgUInt4 dataType, tgType baseType, tgUInt8 id,
                    tgIndexBaseMemTbl* freeListMem, tgUInt4 numMemTbls, tgDomain domain, tgUInt4 numDomains,
                    tgUInt4 numSubTbls);
    tgDesignDataTbl(tgDesignData* design, tgUInt4 dataType, tgType baseType, tgUInt8 id,
                    tgLongIndexBaseMemTbl* freeListMem, tgUInt4 numMemTbls, tgDomain domain, tgUInt4 numDomains,
                    tgUInt4 numSubTbls);
    ~tgDesignDataTbl() override;

    tgDesignData* getDesignData() const;
    bool hasMarker(tgUInt4 index) const { return (getFlags(index) & markerFlag) != 0; }

    // Before an object changes: its markers that go with a modification go.
    void preModify(tgUInt4 index);
    // Before an object goes: in the block domain it is detached from its
    // markers first.
    virtual void preDestroy(tgUInt4 index, tgDomain domain, int markModified);
    virtual void preDestroy(tgUInt4 index, int markModified);

    // Figure editing; the figure tables override these.
    virtual void move(tgUInt4 index, const tgTransform& transform, tgFigCopyMoveHash& hash,
                      tgFigCopyMovePolicy& policy);
    virtual void transform(tgUInt4 index, double angle, double scale, tgFigTransformHash& hash);
    // A copy's index; 0xFFFFFFFF: nothing copied.
    virtual tgUInt4 copy(tgUInt4 index, const tgTransform& transform, tgFigCopyMoveHash& hash,
                         tgFigCopyMovePolicy& policy);
    virtual tgUInt4 copy(tgUInt4 index, const tgTransform& transform, tgDesignDataTbl* target,
                         tgFigCopyMoveHash& hash, tgFigCopyMovePolicy& policy);
    virtual tgUInt4 copyInOwnerContext(tgUInt4 index, const tgTransform& transform, tgDesignDataTbl* target,
                                       tgDesignDataTypeEnum ownerType, tgFigCopyMoveHash& hash,
                                       tgFigCopyMovePolicy& policy);
    // Destroys every live object of a table of the block domain alone, in
    // ascending order; tables of several domains override it.
    virtual void destroyBlockObjs();

    tgUInt8 calcVMSize() const override;

private:
    void defineMarkerFlag();
};

class __attribute__((visibility("default"))) tgDesignEMHDataTbl : public tgDesignDataTbl {
public:
    // What the occurrence headers that use a design as master do for the
    // tables of the embedded module hierarchy, registered with them.
    struct OccHeaderOps {
        // Whether the design is the master of some occurrence header.
        bool (*hasUsers)(tgDesignData* design);
        void (*syncTimeStamps)(tgDesignData* design, tgUInt4 dataType);
        void (*preModify)(tgDesignData* design, tgUInt4 dataType, tgUInt4 index);
        void (*postModify)(tgDesignData* design, tgUInt4 dataType, tgUInt4 index);
    };
    static void setOccHeaderOps(const OccHeaderOps& ops);

    using tgDesignDataTbl::tgDesignDataTbl;
    ~tgDesignEMHDataTbl() override;

    void setTimeStamp(tgUInt4 stamp) override;
    void preAppDataModify(tgUInt4 index) override;
    void postAppDataModify(tgUInt4 index) override;
};

class tgDesignHeaderTbl;

// The used-in member of a header table: the next header of the list the
// header belongs to.
class __attribute__((visibility("default"))) tgDesignUsedInMemTbl : public tgUsedInMemTbl {
public:
    tgDesignUsedInMemTbl() = default;
    ~tgDesignUsedInMemTbl() override;
    void unbind(tgUInt4 header) override;
    void update(tgUInt4 header) override;
};

class __attribute__((visibility("default"))) tgDesignHeaderTbl : public tgDesignDataTbl {
public:
    static constexpr tgUInt8 usedInID = 0x300;

    tgDesignHeaderTbl(tgDesignData* design, tgUInt4 dataType, tgType baseType, tgUInt8 id,
                      tgIndexBaseMemTbl* freeListMem, tgUInt4 numMemTbls, tgDomain domain, tgUInt4 numDomains);
    ~tgDesignHeaderTbl() override;

    virtual void unbind(tgUInt4 header) = 0;
    virtual void update(tgUInt4 header) = 0;
    virtual void preUnbind(tgUInt4 header) = 0;
    // The header after header in its used-in list: nextIndex 0xFFFFFFFF at
    // the end (nextTbl left as it was), else its table and index.
    virtual void getUsedInNext(tgUInt4 header, tgUInt4 dataType, tgUInt4 flag, tgUInt4& nextIndex,
                               tgDesignHeaderTbl*& nextTbl, tgUInt4 extra) const;

    tgDesignUsedInMemTbl& getUsedIn() { return usedIn; }
    tgUInt8 calcVMSize() const override;

private:
    tgDesignUsedInMemTbl usedIn;
};

}  // namespace Tesselgrid_4
