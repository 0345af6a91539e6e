#include "tgLibDefTbl.h"

#include <unordered_map>
#include <vector>

#include "tgDMAttr.h"
#include "tgDMError.h"
#include "tgDMTblUtil.h"
#include "tgFile.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgLibDefLink.h"
#include "tgLibDefList.h"
#include "tgLibDefListMemTbl.h"
#include "tgLibDefListObserver.h"
#include "tgLibDefListTbl.h"
#include "tgNameTbl.h"
#include "tgSession.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

// A pending definition is opened and then left to the library; this is what
// a definition needs to be opened.
struct OpenRequest {
    tgScalarName name;
    tgString path;
    tgString writePath;
    tgLibModeEnum mode;
    tgDMAttrArray attrs;
};

bool sameDiskFile(const tgString& a, const tgString& b) { return tgFSComponent(a).isSameDiskFile(tgFSComponent(b)); }

// The load-warning notification through the installed dispatcher.
void loadWarning(tgLibDefList* list, const tgString& text, tgLibDefListWarningTypeEnum type)
{
    if (auto* d = tgObserverDispatcher<tgLibDefList>::ptr())
        d->dispatchLoadWarningsObservers(list, text, type);
}

}  // namespace

struct tgLibDefTbl::NameIndex {
    std::unordered_map<tgUInt8, tgUInt4> entries;
};

tgLibDefTbl::tgLibDefTbl(tgSessionData* session)
    : tgSubDataTbl(&modes, 7, tableID), session(session), nameIndex(new NameIndex), paths(session),
      writePaths(session), attrNames(session), attrValues(session)
{
    tgStringTbl* strings = session->createStringTbl();
    paths.setStringTbl(strings);
    writePaths.setStringTbl(strings);
    addMemTbl(names, nameID, tgColumn::stored);
    addMemTbl(paths, pathID, tgColumn::stored);
    addMemTbl(writePaths, writePathID, tgColumn::stored);
    addMemTbl(modes, modeID, tgColumn::stored);
    addMemTbl(attrCounts, attrCountID, tgColumn::stored);
    addMemTbl(attrNames, attrNamesID, tgColumn::stored);
    addMemTbl(attrValues, attrValuesID, tgColumn::stored);
}

tgLibDefTbl::~tgLibDefTbl() { delete nameIndex; }

tgUInt4 tgLibDefTbl::nameRefOf(const tgScalarName& name) const
{
    return session->createNameTbl()->find(name).getValue();
}

tgUInt8 tgLibDefTbl::addText(const tgString& text) const { return session->createStringTbl()->add(text).getValue(); }

const char* tgLibDefTbl::textOf(tgUInt8 ref) const { return session->createStringTbl()->getText(ref); }

tgUInt4 tgLibDefTbl::getDef(tgUInt4 member) const
{
    return getOwner() ? getOwner()->getSubIndexMemTbl().get(member) : member;
}

// ---------------------------------------------------------------- definitions of lists

tgUInt4 tgLibDefTbl::find(tgUInt4 list, const tgScalarName& name) const
{
    // Names equal in the native name space are one entry of the session's
    // name table, so the name's index identifies the definition.
    const tgUInt4 ref = nameRefOf(name);
    if (ref == tgNullIndex)
        return tgNullIndex;
    const auto it = nameIndex->entries.find(keyOf(list, ref));
    return it == nameIndex->entries.end() ? tgNullIndex : it->second;
}

tgUInt4 tgLibDefTbl::create(tgUInt4 list, tgUInt4 nameRef, tgUInt8 pathRef, tgUInt8 writePathRef, tgLibModeEnum mode,
                            const tgDMAttrArray* attrs, tgUInt4 before)
{
    tgLibDefListMemTbl* members = static_cast<tgLibDefListMemTbl*>(getOwner());
    const tgUInt4 stamp = members->beginCreate(list);
    const tgUInt4 member = members->preCreate(list, before, tgLibDefListMemTbl::defKind);
    members->getSubIndexMemTbl().set(member, createRaw(nameRef, pathRef, writePathRef, mode, attrs));
    nameIndex->entries[keyOf(list, nameRef)] = member;
    members->finishCreate(member, stamp);
    return member;
}

// ---------------------------------------------------------------- definitions

tgUInt4 tgLibDefTbl::findRaw(const tgScalarName& name) const
{
    const tgUInt4 ref = nameRefOf(name);
    if (ref == tgNullIndex)
        return tgNullIndex;
    if (!getOwner()) {
        const auto it = nameIndex->entries.find(keyOf(tgNullIndex, ref));
        return it == nameIndex->entries.end() ? tgNullIndex : it->second;
    }
    for (tgUInt4 def = 0; def < numUsed; def++)
        if (names.get(def) == ref)
            return def;
    return tgNullIndex;
}

tgUInt4 tgLibDefTbl::createRaw(tgUInt4 nameRef, tgUInt8 pathRef, tgUInt8 writePathRef, tgUInt4 mode,
                               const tgDMAttrArray* attrs)
{
    const tgUInt4 def = alloc();
    names.set(def, nameRef);
    paths.set(def, pathRef);
    writePaths.set(def, writePathRef);
    modes.set(def, mode);
    attrCounts.set(def, 0);
    attrNames.set(def, nullptr, 0);
    attrValues.set(def, nullptr, 0);
    setAttrsRaw(def, attrs);
    if (!getOwner())
        nameIndex->entries[keyOf(tgNullIndex, nameRef)] = def;
    return def;
}

void tgLibDefTbl::destroyRaw(tgUInt4 def)
{
    if (!getOwner()) {
        const auto it = nameIndex->entries.find(keyOf(tgNullIndex, names.get(def)));
        if (it != nameIndex->entries.end() && it->second == def)
            nameIndex->entries.erase(it);
    }
    names.set(def, tgNullIndex);
}

void tgLibDefTbl::destroy(tgUInt4 member)
{
    const tgUInt4 def = getDef(member);
    const tgUInt4 list = static_cast<const tgLibDefListMemTbl*>(getOwner())->getList(member);
    nameIndex->entries.erase(keyOf(list, names.get(def)));
    tgSubDataTbl::destroy(member);
    destroyRaw(def);
}

void tgLibDefTbl::getNameRaw(tgUInt4 def, tgScalarName& name) const
{
    session->createNameTbl()->get(tgInternalNameRef(names.get(def)), name);
}

void tgLibDefTbl::getPathRaw(tgUInt4 def, tgString& path) const { path = textOf(paths.get(def)); }

bool tgLibDefTbl::hasWritePathRaw(tgUInt4 def) const { return writePaths.get(def) != tgNullIndex8; }

void tgLibDefTbl::getWritePathRaw(tgUInt4 def, tgString& path) const
{
    path = textOf(hasWritePathRaw(def) ? writePaths.get(def) : paths.get(def));
}

tgLibModeEnum tgLibDefTbl::getModeRaw(tgUInt4 def) const
{
    const tgUInt4 m = modes.get(def);
    return m == tgNullIndex ? tgcSharedLibMode : static_cast<tgLibModeEnum>(m);
}

// ---------------------------------------------------------------- attributes

tgUInt4 tgLibDefTbl::getNumAttrsRaw(tgUInt4 def) const
{
    const tgUInt4 n = attrCounts.get(def);
    return n == tgNullIndex ? 0 : n;
}

tgUInt4 tgLibDefTbl::getAttrCapacityRaw(tgUInt4 def) const { return attrNames.getCount(def); }

void tgLibDefTbl::storeAttrs(tgUInt4 def, const tgStringRef* nameRefs, const tgStringRef* valueRefs, tgUInt4 count)
{
    // The arrays keep room in steps of attrGrowth; unused places name none.
    const tgUInt4 capacity = count ? (count + attrGrowth - 1) / attrGrowth * attrGrowth : 0;
    std::vector<tgStringRef> n(capacity, tgStringRef(tgNullIndex8)), v(capacity, tgStringRef(tgNullIndex8));
    for (tgUInt4 i = 0; i < count; i++) {
        n[i] = nameRefs[i];
        v[i] = valueRefs[i];
    }
    attrNames.set(def, n.data(), capacity);
    attrValues.set(def, v.data(), capacity);
    attrCounts.set(def, count);
}

void tgLibDefTbl::setAttrsRaw(tgUInt4 def, const tgDMAttrArray* attrs)
{
    const tgUInt4 count = attrs ? attrs->getNumElements() : 0;
    std::vector<tgStringRef> n, v;
    n.reserve(count);
    v.reserve(count);
    for (tgUInt4 i = 0; i < count; i++) {
        n.push_back(tgStringRef(addText((*attrs)[i].name)));
        v.push_back(tgStringRef(addText((*attrs)[i].value)));
    }
    storeAttrs(def, n.data(), v.data(), count);
}

void tgLibDefTbl::getLibAttributesRaw(tgUInt4 def, tgDMAttrArray& attrs) const
{
    const tgUInt4 count = getNumAttrsRaw(def);
    tgArray<tgStringRef> n, v;
    attrNames.get(def, n);
    attrValues.get(def, v);
    attrs.setNumElements(0);
    for (tgUInt4 i = 0; i < count && i < n.getNumElements() && i < v.getNumElements(); i++)
        attrs.append(tgString(textOf(n[i].getValue())), tgString(textOf(v[i].getValue())));
}

void tgLibDefTbl::addLibAttributeRaw(tgUInt4 def, const tgString& name, const tgString& value)
{
    const tgStringRef nameRef(addText(name));
    const tgStringRef valueRef(addText(value));
    const tgUInt4 count = getNumAttrsRaw(def);
    tgArray<tgStringRef> n, v;
    attrNames.get(def, n);
    attrValues.get(def, v);
    for (tgUInt4 i = 0; i < count; i++) {
        if (n[i].getValue() == nameRef.getValue()) {
            v[i] = valueRef;
            attrValues.set(def, v.getElements(), v.getNumElements());
            return;
        }
    }
    std::vector<tgStringRef> nn(n.getElements(), n.getElements() + count), vv(v.getElements(), v.getElements() + count);
    nn.push_back(nameRef);
    vv.push_back(valueRef);
    storeAttrs(def, nn.data(), vv.data(), count + 1);
}

void tgLibDefTbl::removeLibAttributeRaw(tgUInt4 def, const tgString& name)
{
    const tgUInt8 nameRef = session->createStringTbl()->find(name).getValue();
    const tgUInt4 count = getNumAttrsRaw(def);
    tgArray<tgStringRef> n, v;
    attrNames.get(def, n);
    attrValues.get(def, v);
    for (tgUInt4 i = 0; i < count; i++) {
        if (n[i].getValue() != nameRef)
            continue;
        std::vector<tgStringRef> nn(n.getElements(), n.getElements() + count),
            vv(v.getElements(), v.getElements() + count);
        nn.erase(nn.begin() + i);
        vv.erase(vv.begin() + i);
        // The arrays keep their room; only the count falls.
        const tgUInt4 capacity = n.getNumElements();
        nn.resize(capacity, tgStringRef(tgNullIndex8));
        vv.resize(capacity, tgStringRef(tgNullIndex8));
        attrNames.set(def, nn.data(), capacity);
        attrValues.set(def, vv.data(), capacity);
        attrCounts.set(def, count - 1);
        return;
    }
}

// ---------------------------------------------------------------- opening libraries

void tgLibDefTbl::preOpenLib(tgUInt4 member, tgLibDefTbl& pending)
{
    tgLibDefListMemTbl* members = tgLibDefListMemTbl::get();
    const tgLibDefTbl& defs = *members->getDefTbl();
    const tgUInt4 def = defs.getDef(member);
    tgScalarName name;
    defs.getNameRaw(def, name);

    const tgUInt4 earlier = pending.findRaw(name);
    if (earlier != tgNullIndex) {
        tgString path, earlierPath;
        if (tgLibDefLink::hasPath())
            tgLibDefLink::getLibPath(static_cast<const tgLibDef*>(members->getObject(member)), path);
        else
            defs.getPathRaw(def, path);
        pending.getPathRaw(earlier, earlierPath);
        if (!sameDiskFile(path, earlierPath)) {
            tgString text("Multiple definitions of library with the name: ");
            text += tgDMNativeText(name);
            loadWarning(tgLibDefListTbl::get()->getList(members->getList(member)), text,
                        tgcMultipleDefinitionsLibDefListWarningType);
        }
        pending.destroyRaw(earlier);
    }

    const tgUInt4 copy = pending.copyFrom(defs, member);
    if (tgLibData* open = tgLibData::find(name)) {
        tgString path;
        pending.getPathRaw(copy, path);
        if (!sameDiskFile(open->getFullPath(), path))
            open->setMarkedForReopen(true);
    }
}

tgUInt4 tgLibDefTbl::copyFrom(const tgLibDefTbl& from, tgUInt4 member)
{
    const tgUInt4 def = from.getDef(member);
    tgDMAttrArray attrs;
    from.getLibAttributesRaw(def, attrs);
    return createRaw(from.names.get(def), from.paths.get(def), from.writePaths.get(def), from.modes.get(def), &attrs);
}

void tgLibDefTbl::mergeFrom(tgUInt4 def, const tgLibDefTbl& from, tgUInt4 member)
{
    const tgUInt4 other = from.getDef(member);
    if (from.modes.get(other) != tgNullIndex)
        modes.set(def, from.modes.get(other));
    if (from.hasWritePathRaw(other))
        writePaths.set(def, from.writePaths.get(other));
    tgDMAttrArray attrs;
    from.getLibAttributesRaw(other, attrs);
    for (tgUInt4 i = 0; i < attrs.getNumElements(); i++)
        addLibAttributeRaw(def, attrs[i].name, attrs[i].value);
}

void tgLibDefTbl::openLibs()
{
    for (tgUInt4 def = 0; def < numUsed; def++)
        if (!isClearedRaw(def))
            openLibRaw(def);
}

void tgLibDefTbl::openLibRaw(tgUInt4 def)
{
    try {
        OpenRequest r;
        getNameRaw(def, r.name);
        getPathRaw(def, r.path);
        if (tgLibData* open = tgLibData::find(r.name)) {
            if (sameDiskFile(open->getFullPath(), r.path))
                return;
            open->close();
        }
        r.mode = getModeRaw(def);
        getWritePathRaw(def, r.writePath);
        getLibAttributesRaw(def, r.attrs);
        tgLibData* lib = tgLibData::open(r.name, r.path, r.writePath, tgLibMode(r.mode));
        if (r.attrs.getNumElements()) {
            tgString descPath(lib->getFullPath());
            descPath += "/";
            descPath += tgLibData::libDataFileName;
            tgFile desc(descPath);
            if (desc.exists() && desc.isWritable())
                lib->setAttributes(r.attrs);
        }
    } catch (const tgException& e) {
        tgLibDefListTbl* lists = tgLibDefListTbl::get();
        loadWarning(lists->getList(lists->getTopList()), e.getMsg(), tgcOpenFailedLibDefListWarningType);
    } catch (...) {
        tgLibDefListTbl* lists = tgLibDefListTbl::get();
        loadWarning(lists->getList(lists->getTopList()), tgString("Unknown error"),
                    tgcOpenFailedLibDefListWarningType);
    }
}

}  // namespace Tesselgrid_4
