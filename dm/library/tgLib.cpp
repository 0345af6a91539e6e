#include "tgLib.h"

#include "ILib.h"

#include "tgDMAttr.h"
#include "tgDMError.h"
#include "tgDMILink.h"
#include "tgDatabase.h"
#include "tgFile.h"
#include "tgGroupDef.h"
#include "tgDMTblUtil.h"
#include "tgLibData.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// Group collections of library objects: the no-domain bit.
constexpr unsigned libGroupMask = 1u << tgcNoDomain;

tgLibData* dataOf(const tgLib* lib) { return static_cast<tgLibData*>(lib->getPageDatabase()); }

// The library database of a checked handle (3000 "invalid Tesselgrid").
tgLibData* checkedDataOf(const tgLib* lib)
{
    if (!lib || !lib->isValid() || lib->getTypeNumber() != tgcLibType)
        throw tgDMError(tgcInvalidLib, "invalid Tesselgrid");
    return dataOf(lib);
}

tgLibData* readable(const tgLib* lib)
{
    tgLibData* db = dataOf(lib);
    db->checkAccess(tgcReadLibAccess);
    return db;
}

}  // namespace

tgLib* tgLib::create(const tgScalarName& name, const tgString& path, tgLibMode mode, const tgString& dmSystem,
                     const tgDMAttrArray* attrs)
{
    return tgLibData::create(name, path, mode, dmSystem, attrs)->getLib();
}

tgLib* tgLib::open(const tgScalarName& name, const tgString& path, const tgString& writePath, tgLibMode mode)
{
    return tgLibData::open(name, path, writePath, mode)->getLib();
}

tgLib* tgLib::find(const tgScalarName& name)
{
    tgLibData* db = tgLibData::find(name);
    return db ? db->getLib() : nullptr;
}

bool tgLib::exists(const tgString& path) { return tgLibData::existsOnDisk(path); }

tgDatabaseCollection tgLib::getOpenLibs() { return tgDatabaseCollection(tgcLibDBType); }

// ---------------------------------------------------------------- queries

void tgLib::getName(tgScalarName& name) const { name = dataOf(this)->getName(); }

void tgLib::getName(const tgNameSpace& ns, tgString& name) const { dataOf(this)->getName().get(ns, name); }

void tgLib::getPath(tgString& path) const { path = dataOf(this)->getPath(); }

void tgLib::getFullPath(tgString& path) const { path = dataOf(this)->getFullPath(); }

void tgLib::getWritePath(tgString& path) const { path = dataOf(this)->getWritePath(); }

tgLibMode tgLib::getMode() const { return dataOf(this)->getMode(); }

tgLibAccessLevel tgLib::getAccessLevel() const { return dataOf(this)->getAccessLevel(); }

bool tgLib::isReadable() const { return tgFSComponent(dataOf(this)->getFullPath()).isReadable(); }

bool tgLib::isWritable() const { return tgFSComponent(dataOf(this)->getFullPath()).isWritable(); }

bool tgLib::isMarkedToBeClosed() const { return dataOf(this)->isMarkedForReopen(); }

void tgLib::getDMSystemName(tgString& name) const { dataOf(this)->getLink()->getDMSystemName(name); }

bool tgLib::hasVC() const { return dataOf(this)->getLink()->hasVC(); }

tgUInt8 tgLib::calcVMSize() const { return dataOf(this)->calcVMSize(); }

bool tgLib::isDataCompressed() const { return dataOf(this)->getCompressionLevel() != 0; }

int tgLib::getDataCompressionLevel() const
{
    const int level = dataOf(this)->getCompressionLevel();
    if (level == 0)
        throw tgDMError(tgcDataCompressionDisabled);
    return level >= 1 && level <= 9 ? level : 1;
}

// ---------------------------------------------------------------- need access

void tgLib::getAttributes(tgDMAttrArray& attrs) const { readable(this)->getAttributes(attrs); }

tgCollection<tgCell, tgLib> tgLib::getCells() const
{
    readable(this)->getLink()->cellPreFind();
    return tgCollection<tgCell, tgLib>(this, tgLibData::cellSlot);
}

tgCollection<tgView, tgLib> tgLib::getViews() const
{
    readable(this)->getLink()->viewPreFind();
    return tgCollection<tgView, tgLib>(this, tgLibData::viewSlot);
}

tgCollection<tgView, tgLib> tgLib::getViewsByName(const tgScalarName& name) const
{
    tgLibData* db = readable(this);
    db->getLink()->viewPreFind(name);
    const tgInternalNameRef ref = db->createNameTbl()->add(name);
    return tgCollection<tgView, tgLib>(this, tgLibData::viewSlot, tgDomain(tgcNoDomain), tgcOwnerCollType, 3,
                                       ref.getValue(), nullptr);
}

tgCollection<tgCellView, tgLib> tgLib::getCellViews() const
{
    readable(this)->getLink()->cellViewPreFind();
    return tgCollection<tgCellView, tgLib>(this, tgLibData::cellViewSlot);
}

tgGroupCollection tgLib::getGroups() const
{
    readable(this);
    return tgGroupCollection(this, libGroupMask, ~tgUInt8(0));
}

tgGroupCollection tgLib::getGroups(const tgGroupDef* def) const
{
    readable(this);
    return tgGroupCollection(this, libGroupMask | tgGroupCollection::byDefMask,
                             static_cast<unsigned>(reinterpret_cast<const tgObject*>(def)->getIndex()));
}

tgGroupCollection tgLib::getGroupsByName(const tgString& name) const
{
    tgLibData* db = readable(this);
    const tgStringRef ref = db->createStringTbl()->add(name);
    return tgGroupCollection(this, libGroupMask, ref.getValue());
}

tgDMObjectIter tgLib::getControlledObjects(tgVCQueryDepth depth, tgDMObject* obj, int flag) const
{
    tgLibData* db = readable(this);
    return db->getLink()->getControlledObjects(depth, obj ? obj : const_cast<tgLib*>(this), flag);
}

tgDMObjectVersionRefIter tgLib::getWorkingVersions(tgVCQueryDepth depth) const
{
    return readable(this)->getLink()->getWorkingVersions(depth);
}

// ---------------------------------------------------------------- checked

bool tgLib::getAccess(tgLibAccess access, unsigned timeout)
{
    tgLibData* db = checkedDataOf(this);
    if (access == tgcWriteLibAccess && db->isAccessed() && !db->isWriteAccessed())
        throw tgDMError(tgcCannotUpgradeAccess, tgDMNativeText(db->getName()).getData());
    return db->getAccess(access, timeout);
}

void tgLib::releaseAccess()
{
    tgLibData* db = checkedDataOf(this);
    if (!db->isAccessed())
        throw tgDMError(tgcCannotReleaseAccess, tgDMNativeText(db->getName()).getData());
    db->releaseAccess();
}

void tgLib::setAttributes(const tgDMAttrArray& attrs)
{
    tgLibData* db = checkedDataOf(this);
    db->checkAccess(tgcWriteLibAccess);
    db->setAttributes(attrs);
}

void tgLib::close() { checkedDataOf(this)->close(); }

}  // namespace Tesselgrid_4

void tgCommon::InterfaceAccess<Tesselgrid_4::tgLib>::getInterface(Tesselgrid_4::tgLib* lib, IBase*& out)
{
    Tesselgrid_4::tgLibData* db = Tesselgrid_4::checkedDataOf(lib);
    out = db->getLink()->getILib();
    if (out)
        out->addRef();
}
