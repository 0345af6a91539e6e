#include "tgDMObject.h"

#include "IDMObject.h"
#include "IVersion.h"
#include "tgDMDataTbl.h"
#include "tgDMError.h"
#include "tgDMFileTbl.h"
#include "tgDMILink.h"
#include "tgException.h"
#include "tgLib.h"
#include "tgLibData.h"

namespace Tesselgrid_4 {

namespace {

const tgDMObjectV* behaviourOf(const tgDMObject* obj) { return dynamic_cast<const tgDMObjectV*>(obj->getV()); }

// The designation of an object for its link: (entry index, table number),
// the library being table 0xFFFFFFFF.
struct Designation {
    tgLibData* db;
    tgUInt4 index;
    tgUInt4 table;
};

Designation designate(const tgDMObject* obj)
{
    tgLibData* db = static_cast<tgLibData*>(obj->getPageDatabase());
    if (obj->getTypeNumber() == tgcLibType)
        return {db, db->getRegistryIndex(), tgDMFileTbl::libParent};
    return {db, obj->getIndex(), obj->getDataTbl()->getDataType()};
}

// The checked designation of the change operations (3010, 3009).
Designation designateForChange(const tgDMObject* obj, bool needsWrite)
{
    const tgUInt4 type = obj->isValid() ? obj->getTypeNumber() : 0;
    if (obj->isContainer()) {
        if (!type || !tgAbstractValidatorBase::descendants[tgcDMContainerType * tgType::numTypes + type])
            throw tgDMError(tgcInvalidDMContainer, "invalid Tesselgrid");
    } else {
        if (!type || !tgAbstractValidatorBase::descendants[tgcDMObjectType * tgType::numTypes + type])
            throw tgDMError(tgcInvalidDMObject);
        if (needsWrite)
            static_cast<tgLibData*>(obj->getPageDatabase())->checkAccess(tgcWriteLibAccess);
    }
    tgDatabase* db = obj->getPageDatabase();
    if (!db || db->getType() != tgcLibDBType)
        throw tgDMError(tgcInvalidDMObject);
    return designate(obj);
}

}  // namespace

bool tgDMObject::isContainer() const
{
    const tgDMObjectV* v = behaviourOf(this);
    return v && v->isDM() && v->isContainer();
}

tgLib* tgDMObject::getLib() const { return static_cast<tgLibData*>(getPageDatabase())->getLib(); }

void tgDMObject::getTempFile(tgString& name, int flag) const
{
    const Designation d = designate(this);
    d.db->getLink()->getTempFile(d.index, d.table, flag, name);
}

unsigned tgDMObject::getVCStatus(unsigned statusMask) const
{
    const Designation d = designate(this);
    return d.db->getLink()->getVCStatus(d.index, d.table, statusMask);
}

tgVCVersionIter tgDMObject::getVersions() const
{
    const Designation d = designate(this);
    return d.db->getLink()->getVersions(d.index, d.table);
}

void tgDMObject::update(const tgVCVersion& version, int flag, const char* options)
{
    const Designation d = designateForChange(this, true);
    d.db->getLink()->update(d.index, d.table, version, flag, options);
}

void tgDMObject::makeEditable(int flag1, int flag2, const char* options)
{
    const Designation d = designateForChange(this, false);
    d.db->getLink()->makeEditable(d.index, d.table, flag1, flag2, options);
}

void tgDMObject::cancelEdit(int recursive, const char* options)
{
    const Designation d = designateForChange(this, false);
    d.db->getLink()->cancelEdit(d.index, d.table, recursive, options);
}

void tgDMObject::commitEdits(const char* comment, int recursive, int keepEditable, const char* options)
{
    const Designation d = designateForChange(this, false);
    d.db->getLink()->commitEdits(d.index, d.table, comment, recursive, keepEditable, options);
}

void tgDMObject::setControlled(int flag, const char* options)
{
    const Designation d = designateForChange(this, false);
    d.db->getLink()->setControlled(d.index, d.table, flag, options);
}

void tgDMObject::unsetControlled(int flag1, int flag2, const char* options)
{
    const Designation d = designateForChange(this, false);
    d.db->getLink()->unsetControlled(d.index, d.table, flag1, flag2, options);
}

// ---------------------------------------------------------------- containers

tgCollection<tgDMFile, tgDMContainer> tgDMContainer::getDMFiles() const
{
    if (!isContainer())
        throw tgDMError(tgcInvalidDMContainer, "invalid DM container");
    tgLibData* db = static_cast<tgLibData*>(getPageDatabase());
    if (getTypeNumber() == tgcLibType) {
        db->getLink()->filePreFind(db->getIDMLib());
    } else {
        tgCommon::SPtr<tgPlugIn::IDMObject> o(static_cast<tgDMDataTbl*>(getDataTbl())->getDMIObject(getIndex()));
        db->getLink()->filePreFind(o.get());
    }
    return tgCollection<tgDMFile, tgDMContainer>(this, tgLibData::fileSlot, tgDomain(tgcNoDomain), tgcOwnerCollType,
                                                 0, 0, nullptr);
}

tgDMObjectStatusRefIter tgDMContainer::getVCStatus(tgVCQueryDepth depth, unsigned statusMask) const
{
    const Designation d = designate(this);
    return d.db->getLink()->getVCStatus(d.index, d.table, depth, statusMask);
}

// ---------------------------------------------------------------- iterators

namespace {

tgDMObject* objectOf(tgPlugIn::IDMObject* obj) { return obj ? tgDMDataTbl::getDMObject(obj) : nullptr; }

}  // namespace


tgDMObject* tgDMObjectIter::getNext()
{
    if (!iter)
        return nullptr;
    tgPlugIn::IDMObject* o = nullptr;
    if (!static_cast<tgPlugIn::IDMObjectIter*>(iter)->next(o) || !o)
        return nullptr;
    tgCommon::SPtr<tgPlugIn::IDMObject> held(o);
    o->release();
    return objectOf(o);
}

void tgDMObjectIter::reset()
{
    if (iter)
        static_cast<tgPlugIn::IDMObjectIter*>(iter)->reset();
}

tgDMObjectStatusRef tgDMObjectStatusRefIter::getNext()
{
    if (!iter)
        return tgDMObjectStatusRef();
    tgPlugIn::IDMObjectStatus* s = nullptr;
    if (!static_cast<tgPlugIn::IDMObjectStatusIter*>(iter)->next(s) || !s)
        return tgDMObjectStatusRef();
    tgCommon::SPtr<tgPlugIn::IDMObjectStatus> status(s);
    s->release();
    tgPlugIn::IDMObject* o = nullptr;
    status->getDMObject(o);
    tgCommon::SPtr<tgPlugIn::IDMObject> obj(o);
    if (o)
        o->release();
    return tgDMObjectStatusRef(objectOf(o), status->getStatus());
}

void tgDMObjectStatusRefIter::reset()
{
    if (iter)
        static_cast<tgPlugIn::IDMObjectStatusIter*>(iter)->reset();
}

tgDMObjectVersionRef tgDMObjectVersionRefIter::getNext()
{
    if (!iter)
        return tgDMObjectVersionRef();
    tgPlugIn::IDMObjectVersion* v = nullptr;
    if (!static_cast<tgPlugIn::IDMObjectVersionIter*>(iter)->next(v) || !v)
        return tgDMObjectVersionRef();
    tgCommon::SPtr<tgPlugIn::IDMObjectVersion> held(v);
    v->release();
    tgPlugIn::IVersion* version = nullptr;
    held->getVersion(version);
    tgVCVersion vcVersion(version);
    if (version)
        version->release();
    tgPlugIn::IDMObject* o = nullptr;
    held->getDMObject(o);
    tgCommon::SPtr<tgPlugIn::IDMObject> obj(o);
    if (o)
        o->release();
    return tgDMObjectVersionRef(objectOf(o), vcVersion);
}

void tgDMObjectVersionRefIter::reset()
{
    if (iter)
        static_cast<tgPlugIn::IDMObjectVersionIter*>(iter)->reset();
}

}  // namespace Tesselgrid_4
