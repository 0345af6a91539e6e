#include "tgHierProp.h"

#include "tgPropTbl.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt8 hierTblID = 782;

}  // namespace

// No columns: the members are found through the property chains.
class tgHierPropTbl : public tgPropSubTbl {
public:
    tgHierPropTbl() : tgPropSubTbl(hierTblID, static_cast<tgIndexBaseMemTbl*>(nullptr), 0) {}

    tgUInt4 create(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name)
    {
        tgPropTbl* pt = getPropTbl();
        tgUInt4 ts = pt->beginCreate(owner, ownerTbl);
        tgUInt4 prop = pt->preCreate(owner, ownerTbl, domain, name, tgcHierPropSubType);
        pt->setRow(prop, alloc());
        pt->postCreate(prop, 1);
        pt->endCreate(prop, ts);
        return prop;
    }

    void getValue(tgUInt4, tgString& text) const override { text = "tgHierProp"; }

    // An empty hierarchical property; copying the members is the caller's.
    tgUInt4 copyTo(tgUInt4, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt8 name,
                   tgPropTbl* target) override
    {
        return static_cast<tgHierPropTbl*>(target->getPropSubTbl(tgcHierPropSubType))
            ->create(owner, ownerTbl, domain, name);
    }

    void saveUndo(tgUInt4, tgUInt4, tgUndoData*) override {}

    void restoreUndo(tgUInt4, tgUInt4 modType, tgUndoMgr* mgr) override
    {
        if (modType != tgcDestroyPropModType)
            return;
        tgPropUndoCommon c = tgPropUndoCommon::read(mgr);
        create(c.owner, c.ownerTbl, c.domain, c.name);
    }

    void destroy(tgUInt4) override {}
};

tgPropSubTbl* tgMakeHierPropSubTbl() { return new tgHierPropTbl; }

tgHierProp* tgHierProp::create(tgObject* owner, const tgString& name)
{
    tgUInt4 ownerIndex, ownerTbl;
    tgDomain domain;
    tgPropTbl* pt = checkOwner(owner, ownerIndex, ownerTbl, domain);
    tgUInt8 nameRef = pt->validate(ownerIndex, ownerTbl, domain, name);
    auto* t = static_cast<tgHierPropTbl*>(pt->getPropSubTbl(tgcHierPropSubType));
    return static_cast<tgHierProp*>(pt->getObject(t->create(ownerIndex, ownerTbl, domain, nameRef)));
}

}  // namespace Tesselgrid_4
