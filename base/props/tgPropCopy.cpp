// Copy and move of properties, within a database and across databases, and
// the conversion of parameters into properties.
#include <vector>

#include "tgDatabase.h"
#include "tgException.h"
#include "tgParam.h"
#include "tgPropTbl.h"
#include "tgStringTbl.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"

namespace Tesselgrid_4 {

// Kinds without a parameter form are never reached through a parameter.
tgUInt4 tgPropSubTbl::createFromParam(tgUInt4, tgUInt4, tgDomain, const tgParam&, int)
{
    throw tgError(tgcFunctionNotToBeUsed, "tgPropSubTbl::convertFromParam()");
}

void tgPropSubTbl::updateFromParam(tgUInt4, const tgParam&, int)
{
    throw tgError(tgcFunctionNotToBeUsed, "tgPropSubTbl::updateFromParm()");
}

void tgPropSubTbl::getParam(tgUInt4, tgParam&) const {}

namespace {

tgUInt4 domainOf(tgDomain d) { return static_cast<tgUInt4>(static_cast<tgDomainEnum>(d)) & 3; }

// The property kind of each parameter kind, in parameter kind order.
const tgPropSubTypeEnum paramSubTypes[7] = {tgcIntPropSubType,    tgcFloatPropSubType,   tgcStringPropSubType,
                                            tgcAppPropSubType,    tgcDoublePropSubType,  tgcBooleanPropSubType,
                                            tgcTimePropSubType};

// The members of owner's chain in one domain, in chain order.
std::vector<tgUInt4> chainOf(tgPropTbl* t, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain)
{
    std::vector<tgUInt4> v;
    for (tgUInt4 p = t->findFirst(owner, ownerTbl, domain); p != tgNullIndex; p = t->getNext(p))
        v.push_back(p);
    return v;
}

// Base error 232 when owner (of ownerTbl) is prop or lies below it.
void checkNotBelow(tgPropTbl* t, tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl)
{
    const tgUInt4 propTbl = tgPropTbl::slotOf(t);
    if (ownerTbl != propTbl)
        return;
    for (tgUInt4 o = owner;; o = t->getOwner(o)) {
        if (o == prop) {
            tgString name = t->getStrings()->getText(t->getName(prop));
            tgString target = t->getStrings()->getText(t->getName(owner));
            throw tgError(tgcPropRecursiveOwnership, name.getData(), target.getData());
        }
        if (t->getOwnerTbl(o) != propTbl)
            return;
    }
}

// A copy of prop and of everything below it; the check against copying
// into itself has been made.
tgUInt4 copyTree(tgPropTbl* t, tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgPropTbl* target)
{
    tgUInt8 name = t->getName(prop);
    if (target != t)
        name = target->getStrings()->add(t->getStrings()->getText(name));
    tgUInt4 copy = t->getPropSubTbl(t->getSubType(prop))->copyTo(prop, owner, ownerTbl, domain, name, target);
    if (t->getFlags(prop) & tgDataTbl::hasPropsFlag) {
        const tgUInt4 propTbl = tgPropTbl::slotOf(t);
        const tgUInt4 copyTbl = tgPropTbl::slotOf(target);
        for (tgUInt4 m : chainOf(t, prop, propTbl, t->getPropDomain(prop)))
            copyTree(t, m, copy, copyTbl, domain, target);
    }
    return copy;
}

}  // namespace

tgUInt4 tgPropTbl::getParamSubType(tgUInt4 paramKind)
{
    if (paramKind >= sizeof paramSubTypes / sizeof paramSubTypes[0])
        throw tgError(tgcParamTypeMismatch);
    return paramSubTypes[paramKind];
}

tgUInt4 tgPropTbl::getSubType(const tgParam& param) { return getParamSubType(param.getType()); }

tgUInt4 tgPropTbl::copyTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgPropTbl* target)
{
    // A copy into itself would copy its own copy again, without end.
    if (target == this)
        checkNotBelow(this, prop, owner, ownerTbl);
    return copyTree(this, prop, owner, ownerTbl, domain, target);
}

void tgPropTbl::copyTo(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgUInt4 newOwner, tgUInt4 newOwnerTbl,
                       tgDomain newDomain, tgPropTbl* target)
{
    for (tgUInt4 p : chainOf(this, owner, ownerTbl, domain))
        copyTree(this, p, newOwner, newOwnerTbl, newDomain, target);
}

tgUInt4 tgPropTbl::moveTo(tgUInt4 prop, tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, tgPropTbl* target)
{
    if (target != this) {
        tgUInt4 copy = copyTo(prop, owner, ownerTbl, domain, target);
        destroy(prop);
        return copy;
    }
    checkNotBelow(this, prop, owner, ownerTbl);
    preModify(prop, tgcMovePropModType, 1);
    const tgDomain oldDomain = getPropDomain(prop);
    removeFromOwner(prop);
    addToOwner(prop, owner, ownerTbl, domain);
    if (domainOf(oldDomain) != domainOf(domain) && (getFlags(prop) & hasPropsFlag)) {
        // Every property below takes the new domain, chain by chain; the
        // head goes first so that the chain keeps its order.
        const tgUInt4 propTbl = slotOf(this);
        std::vector<tgUInt4> work{prop};
        while (!work.empty()) {
            tgUInt4 o = work.back();
            work.pop_back();
            std::vector<tgUInt4> chain = chainOf(this, o, propTbl, oldDomain);
            for (tgUInt4 m : chain)
                removeFromOwner(m);
            for (size_t k = 0; k < chain.size(); k++) {
                tgUInt4 m = chain[k ? chain.size() - k : 0];
                addToOwner(m, o, propTbl, domain);
                if (getFlags(m) & hasPropsFlag)
                    work.push_back(m);
            }
        }
    }
    if (getFlags(prop) & hasAssocFlag)
        database->postModAssoc(prop, 0);
    postModify(prop, tgcMovePropModType);
    return prop;
}

void tgPropTbl::moveAll(tgUInt4 fromOwner, tgUInt4 toOwner, tgUInt4 ownerTbl, tgDomain)
{
    const tgDomain module(tgcModDomain);
    for (tgUInt4 p : chainOf(this, fromOwner, ownerTbl, module)) {
        // Two properties of one name on one owner would hide one of them.
        if (find(toOwner, ownerTbl, module, getName(p), 0) != tgNullIndex)
            continue;
        saveUndo(p, tgcMoveAllPropModType);
        removeFromOwner(p);
        addToOwner(p, toOwner, ownerTbl, module);
    }
}

tgUInt4 tgPropTbl::updateFromParam(tgUInt4 prop, const tgParam& param, int undo)
{
    if (getSubType(param) != getSubType(prop)) {
        destroy(prop);
        return tgNullIndex;
    }
    getPropSubTbl(getSubType(prop))->updateFromParam(prop, param, undo);
    return prop;
}

void tgPropTbl::createFromParams(tgUInt4 owner, tgUInt4 ownerTbl, tgDomain domain, const tgParamArray& params,
                                 int undo)
{
    for (tgUInt4 k = 0; k < params.getNumElements(); k++) {
        const tgParam& param = params[k];
        tgUInt4 p = find(owner, ownerTbl, domain, param.getName(), 0);
        int createUndo = undo;
        if (p != tgNullIndex) {
            if (updateFromParam(p, param, undo) != tgNullIndex)
                continue;
            // The destruction was recorded: so is the creation, or undo
            // would bring the old property back beside the new one.
            createUndo = 1;
        }
        getPropSubTbl(getSubType(param))->createFromParam(owner, ownerTbl, domain, param, createUndo);
    }
}

// ---------------------------------------------------------------- handles

namespace {

// Checks shared by copy and move; the target's table, index, owner table
// and domain.
tgPropTbl* checkTarget(const tgProp* prop, tgObject* owner, tgUInt4& index, tgUInt4& ownerTbl, tgDomain& domain)
{
    prop->checkProp(0);
    tgPropTbl* target = tgProp::checkOwner(owner, index, ownerTbl, domain);
    tgString name;
    prop->getName(name);
    if (target->find(index, ownerTbl, domain, name, 0) != tgNullIndex)
        throw tgError(tgcPropNameUsed, name.getData());
    return target;
}

}  // namespace

tgProp* tgProp::copyTo(tgObject* owner) const
{
    tgUInt4 index, ownerTbl;
    tgDomain domain;
    tgPropTbl* target = checkTarget(this, owner, index, ownerTbl, domain);
    tgUInt4 p = getPropTbl()->copyTo(getIndex(), index, ownerTbl, domain, target);
    return static_cast<tgProp*>(target->getObject(p));
}

tgProp* tgProp::moveTo(tgObject* owner)
{
    tgUInt4 index, ownerTbl;
    tgDomain domain;
    tgPropTbl* target = checkTarget(this, owner, index, ownerTbl, domain);
    tgUInt4 p = getPropTbl()->moveTo(getIndex(), index, ownerTbl, domain, target);
    return static_cast<tgProp*>(target->getObject(p));
}

}  // namespace Tesselgrid_4
