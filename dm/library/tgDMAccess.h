// The access object of one open library: the storage plug-in's way back
// into the library-management tables while it works. What it reports goes
// in through the tables' silent add operations and leaves through their
// destroy operations with the plug-in call switched off, so no observer
// hears of it and the plug-in is never called back about what it just
// reported. Objects are identified by their names, never by pointer.
#pragma once
#include "IDMAccess.h"
#include "tgDMRefs.h"
#include "tgName.h"

namespace Tesselgrid_4 {

class tgLibData;
class tgNameSpace;
class tgString;

class __attribute__((visibility("default"))) tgDMAccess : public tgDMCountedObject<tgPlugIn::IDMAccess> {
public:
    explicit tgDMAccess(const tgScalarName& libName);
    ~tgDMAccess() override;
    tgDMAccess(const tgDMAccess&) = delete;
    tgDMAccess& operator=(const tgDMAccess&) = delete;

    void add(tgPlugIn::IDMObject* object, bool onlyIfMissing) override;
    void addLeader(tgPlugIn::IDMFile* follower) override;
    void create(tgPlugIn::IDMObject*) override {}
    void destroy(tgPlugIn::IDMObject* object) override;
    void getMappedName(uint32_t from, const char* name, uint32_t to, tgCommon::IString*& out) override;
    tgCommon::SPtr<tgPlugIn::IDMLib> getDMLib() override;

    // Entry indexes of plug-in objects, 0xFFFFFFFF when the table holds none
    // (or the library is not open).
    tgUInt4 getCellIndex(tgPlugIn::ICell* cell);
    tgUInt4 getViewIndex(tgPlugIn::IView* view);
    tgUInt4 getCellViewIndex(tgPlugIn::ICellView* cellView);
    tgUInt4 getDMFileIndex(tgPlugIn::IDMFile* file);
    // Registers a view type name in the session when it is not there.
    void addViewType(const tgString& name);

    // The name space a selector of getMappedName stands for.
    static const tgNameSpace& nameSpaceOf(uint32_t selector);

private:
    // The library database, found by name on first use and kept.
    tgLibData* libData();
    // The owner of a file: entry and table number ((0, -1) for the library),
    // false when the owner has no entry.
    bool getOwner(tgPlugIn::IDMFile* file, tgUInt4& owner, tgUInt4& ownerTable);

    tgScalarName libName;
    tgLibData* lib;
};

}  // namespace Tesselgrid_4
