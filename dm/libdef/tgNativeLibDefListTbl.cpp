#include "tgNativeLibDefListTbl.h"

#include <algorithm>

#include "LibDefFileInterpreter.h"
#include "tgDMAttr.h"
#include "tgDMObserverTypes.h"
#include "tgFile.h"
#include "tgLibDefError.h"
#include "tgLibDefList.h"
#include "tgNativeLibDefList.h"
#include "tgType.h"
#include "tgUnixNS.h"

namespace tgNativeLibDefPI {

namespace {

bool sameFile(const tgString& a, const tgString& b)
{
    return Tesselgrid_4::tgFSComponent(a).isSameDiskFile(Tesselgrid_4::tgFSComponent(b));
}

// The type name and the name (library name or referenced path) of a
// library-side member, for messages.
void describe(const tgLibDefListMem* mem, tgString& type, tgString& name)
{
    if (mem->getTypeNumber() == Tesselgrid_4::tgcLibDefType) {
        type = "LibDef";
        tgScalarName n;
        static_cast<const tgLibDef*>(mem)->getLibName(n);
        n.get(LibDefFileInterpreter::unixNS(), name);
    } else {
        type = "LibDefListRef";
        static_cast<const tgLibDefListRef*>(mem)->getRefListPath(name);
    }
}

}  // namespace

tgNativeLibDefListTbl::tgNativeLibDefListTbl() {}

tgNativeLibDefListTbl::~tgNativeLibDefListTbl() {}

tgLibDefList* tgNativeLibDefListTbl::load(const tgString& path, tgPlugIn::ILibDefAccess* access, int followIncludes,
                                          unsigned depth)
{
    if (tgLibDefList* stale = tgLibDefList::find(path))
        stale->destroy();
    tgLibDefList* list = tgLibDefList::create(path);
    tgNativeLibDefList* mirror = findLibDefList(path);
    if (mirror) {
        mirror->clear();
        mirror->bind(list);
    } else {
        mirror = new tgNativeLibDefList(path, list);
        lists.emplace_back(mirror);
    }
    return mirror->load(*this, access, followIncludes, depth) ? list : nullptr;
}

tgNativeLibDefList* tgNativeLibDefListTbl::findLibDefList(const tgString& path) const
{
    for (const auto& l : lists) {
        if (!sameFile(l->getPath(), path))
            continue;
        if (!isLiveList(l->getLibDefList()))
            throw Error(tgcLibDefListGone, l->getPath().getData());
        return l.get();
    }
    return nullptr;
}

tgNativeLibDefList* tgNativeLibDefListTbl::findLibDefList(const tgLibDefList* list) const
{
    for (const auto& l : lists)
        if (l->getLibDefList() == list)
            return l.get();
    tgString full;
    list->getFullPath(full);
    return findLibDefList(full);
}

bool tgNativeLibDefListTbl::isBeingRead(const tgString& path) const
{
    return std::any_of(lists.begin(), lists.end(),
                       [&](const auto& l) { return l->isBeingRead() && sameFile(l->getPath(), path); });
}

void tgNativeLibDefListTbl::addListMem(const tgLibDefListMem* mem)
{
    tgNativeLibDefList* mirror = findLibDefList(mem->getList());
    if (!mirror)
        return;
    switch (mem->getTypeNumber()) {
        case Tesselgrid_4::tgcLibDefType:
            mirror->append(new tgNativeLibDef(mirror, const_cast<tgLibDef*>(static_cast<const tgLibDef*>(mem))));
            return;
        case Tesselgrid_4::tgcLibDefListRefType: {
            tgLibDefListRef* ref = const_cast<tgLibDefListRef*>(static_cast<const tgLibDefListRef*>(mem));
            tgString path;
            ref->getRefListPath(path);
            mirror->append(new tgNativeLibDefListRef(mirror, ref, path, tgString()));
            return;
        }
        default:
            return;
    }
}

void tgNativeLibDefListTbl::removeListMem(const tgLibDefListMem* mem)
{
    tgNativeLibDefList* mirror = findLibDefList(mem->getList());
    if (!mirror)
        return;
    if (tgNativeLibDefListMem* m = mirror->findMirror(mem)) {
        mirror->erase(m);
        return;
    }
    tgString type, name;
    describe(mem, type, name);
    throw Error(tgcLibDefDestroyedMemberMissing, type.getData(), name.getData(), mirror->getPath().getData());
}

void tgNativeLibDefListTbl::modify(const tgLibDefListMem* mem, int kind)
{
    tgNativeLibDefList* mirror = findLibDefList(mem->getList());
    if (!mirror)
        return;
    tgNativeLibDefListMem* m = mirror->findMirror(mem);
    if (!m) {
        tgString type, name;
        describe(mem, type, name);
        throw Error(tgcLibDefModifiedMemberMissing, type.getData(), name.getData(), mirror->getPath().getData());
    }
    using namespace Tesselgrid_4;
    switch (kind) {
        case tgcMoveAfterLibDefListMemModType:
        case tgcMoveToLastLibDefListMemModType:
        case tgcMoveToFirstLibDefListMemModType:
            mirror->move(mem, kind);
            return;
        default:
            break;
    }
    if (m->getKind() != tgNativeLibDefListMem::definition)
        return;
    tgNativeLibDef* def = static_cast<tgNativeLibDef*>(m);
    const tgLibDef* libDef = static_cast<const tgLibDef*>(mem);
    switch (kind) {
        case tgcSetWritePathLibDefListMemModType:
            def->takeWritePath();
            return;
        case tgcSetModeLibDefListMemModType:
            def->setLibMode(libDef->getLibMode(), tgString());
            return;
        case tgcAddAttributeLibDefListMemModType:
        case tgcRemoveAttributeLibDefListMemModType: {
            tgDMAttrArray attrs;
            libDef->getLibAttributes(attrs);
            def->setLibAttributes(attrs);
            return;
        }
        default:
            return;
    }
}

void tgNativeLibDefListTbl::removeList(const tgLibDefList* list)
{
    tgNativeLibDefList* mirror = findLibDefList(list);
    if (!mirror)
        return;
    lists.erase(std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.get() == mirror; }));
}

}  // namespace tgNativeLibDefPI
