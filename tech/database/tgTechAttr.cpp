#include "tgTechAttr.h"

#include <cstring>

#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgPackedData.h"
#include "tgString.h"
#include "tgStringTbl.h"
#include "tgTechData.h"
#include "tgTechEnums.h"
#include "tgTechGraphList.h"
#include "tgViewTypeTbl.h"

namespace Tesselgrid_4 {

tgUInt4 tgTechAttrBase::maxDesignViewType = tgNullIndex;

namespace {

constexpr tgUInt4 numSlots = tgTechAttrBase::numViewTypeSlots;
constexpr tgUInt4 hierDesignIndex = 10;
// The view types of items 256 and 273, in their order.
constexpr tgUInt4 itemViewTypes[] = {0, 1, 2, 3};

tgUInt4 defaultDBU[numSlots];
tgUInt4 defaultUnits[numSlots];

// What one attribute is for the generic rules of validation and caching.
struct ScalarAttr {
    tgUInt4 bit;
    tgUInt4 (*value)(const tgTechAttrBase&);
};

const ScalarAttr clearanceAttr{tgTechAttrBase::clearanceMeasureSetBit,
                               [](const tgTechAttrBase& a) { return a.getClearanceMeasure(); }};
const ScalarAttr gridAttr{tgTechAttrBase::defaultManufacturingGridSetBit,
                          [](const tgTechAttrBase& a) { return a.getDefaultManufacturingGrid(); }};
const ScalarAttr gateAttr{tgTechAttrBase::gateGroundedSetBit,
                          [](const tgTechAttrBase& a) { return tgUInt4(a.isGateGrounded()); }};

// The local attributes of a database.
const tgTechAttrLocal& localOf(tgTechData* db) { return db->getLocalAttrs(); }

// Whether value v of an attribute of t agrees with the graph whose top is
// top: no other database of the graph sets another value, or the graph
// disagrees already (the top sets one that another database contradicts).
template <class IsSet, class Value, class V>
bool agreesInGraph(tgTechData* top, tgTechData* t, const V& v, IsSet isSet, Value value)
{
    const tgTechDataArray& list = top->getRefList().getTechDataList();
    const tgTechAttrLocal& topAttrs = localOf(top);
    bool differs = false, inConflict = false;
    for (tgUInt4 k = 0; k < list.getNumElements(); k++) {
        tgTechData* d = list[k];
        if (d == t || !isSet(localOf(d)))
            continue;
        if (!(value(localOf(d)) == v))
            differs = true;
        if (isSet(topAttrs) && !(value(localOf(d)) == value(topAttrs)))
            inConflict = true;
    }
    return !differs || inConflict;
}

// The check of every graph that holds t: the tops of its users, or t alone.
template <class IsSet, class Value, class V>
int agreesEverywhere(tgTechData* t, const V& v, IsSet isSet, Value value)
{
    const tgTechDataArray& users = t->getUsedInList().getTechDataList();
    if (users.getNumElements() == 0)
        return agreesInGraph(t, t, v, isSet, value) ? 1 : 0;
    for (tgUInt4 k = 0; k < users.getNumElements(); k++) {
        tgTechData* u = users[k];
        if (u->getUsedInList().getTechDataList().getNumElements() == 0 && !agreesInGraph(u, t, v, isSet, value))
            return 0;
    }
    return 1;
}

// A damaged attribute item.
[[noreturn]] void badItem(const char* what)
{
    tgString detail;
    detail.format("The technology attributes are damaged: %s", what);
    throw tgError(tgcCorruptedBaseDatabase, detail.getData());
}

// One item of the file read within its bounds.
class ItemReader {
public:
    ItemReader(const tgDiskTOC& toc, const tgLongMapMemoryLoc& base, tgUInt8 id) : loc(base)
    {
        const tgUInt4 pos = toc.find(id);
        present = pos != tgNullIndex && toc.getOffset(pos) != ~tgUInt8(0);
        if (!present)
            return;
        const tgUInt8 off = toc.getOffset(pos);
        size = toc.getSize(pos);
        if (off > ~tgUInt8(0) - base.offset - size)
            badItem("an item lies outside the file");
        loc.offset = base.offset + off;
        end = loc.offset + size;
    }
    bool isPresent() const { return present; }
    tgUInt8 remaining() const { return end - loc.offset; }
    tgUInt4 word()
    {
        need(4);
        return loc.readUInt4();
    }
    // A NUL-terminated name padded to a multiple of 8 bytes.
    void name(tgString& out)
    {
        std::string text;
        for (;;) {
            need(1);
            const char c = static_cast<char>(loc.readUInt1());
            if (!c)
                break;
            text += c;
        }
        const tgUInt8 field = (text.size() + 8) & ~tgUInt8(7);
        need(field - text.size() - 1);
        loc.offset += field - text.size() - 1;
        out = text.c_str();
    }
    const unsigned char* bytes(tgUInt4 n)
    {
        need(n);
        const unsigned char* p = loc.ensureRead(n);
        loc.offset += n;
        return p;
    }
    bool swap() const { return loc.swap(); }

private:
    void need(tgUInt8 n)
    {
        if (remaining() < n)
            badItem("an item is shorter than its fields");
    }
    tgLongMapMemoryLoc loc;
    bool present = false;
    tgUInt8 size = 0;
    tgUInt8 end = 0;
};

// The view type index of a name, or none when it is no view type.
tgUInt4 viewTypeIndexOf(const tgString& name)
{
    tgViewType* vt = tgViewType::find(name);
    return vt ? vt->getIndex() : tgNullIndex;
}

void viewTypeName(tgUInt4 index, tgString& name)
{
    tgViewType::get(tgReservedViewType(static_cast<tgReservedViewTypeEnum>(index)))->getName(name);
}

void writeName(tgLongMapMemoryLoc& loc, const tgString& name)
{
    const tgUInt4 n = name.getLength();
    const tgUInt4 field = (n + 8) & ~7u;
    unsigned char* p = loc.ensureWrite(field);
    std::memset(p, 0, field);
    std::memcpy(p, name.getData(), n);
    loc.offset += field;
}

bool hugeStrings(tgTechData* db)
{
    tgFeatureDBTbl* features = db->findFeatureTbl();
    return features && features->find(tgcHugeStringNameDataInRev5FeatureID) != tgNullIndex;
}

}  // namespace

// ---------------------------------------------------------------- base

tgTechAttrBase::tgTechAttrBase(tgTechData* owner) : owner(owner), processFamily(owner), state(0) { setDefaults(); }

tgTechAttrBase::~tgTechAttrBase() {}

void tgTechAttrBase::initStaticValues()
{
    for (tgUInt4 i = 0; i < numSlots; i++) {
        defaultDBU[i] = 0;
        defaultUnits[i] = tgcMicron;
    }
    defaultDBU[0] = 1000;
    for (tgUInt4 i = 1; i <= 3; i++) {
        defaultDBU[i] = 160;
        defaultUnits[i] = tgcInch;
    }
    defaultDBU[hierDesignIndex] = 1000;
    maxDesignViewType = hierDesignIndex;
}

bool tgTechAttrBase::isDesignViewType(tgUInt4 index) { return index <= 3 || index == hierDesignIndex; }

tgUInt4 tgTechAttrBase::getDefaultDBUPerUU(tgUInt4 index) { return index < numSlots ? defaultDBU[index] : 0; }

tgUInt4 tgTechAttrBase::getDefaultUserUnits(tgUInt4 index)
{
    return index < numSlots ? defaultUnits[index] : tgUInt4(tgcMicron);
}

void tgTechAttrBase::setDefaults()
{
    for (tgUInt4 i = 0; i < numSlots; i++) {
        dbuPerUU[i] = defaultDBU[i];
        userUnits[i] = defaultUnits[i];
        dbuSet[i] = 0;
        uuSet[i] = 0;
    }
    manufacturingGrid = 0;
    clearanceMeasure = tgcEuclidianClearanceMeasure;
    gateGrounded = 0;
    setBits = 0;
    processFamily.setValue(tgStringRef().getValue());
}

bool tgTechAttrBase::hasProcessFamily() const { return tgBaseCompression::namesString(processFamily.getValue()); }

void tgTechAttrBase::getProcessFamily(tgString& text) const
{
    if (!hasProcessFamily()) {
        text = "";
        return;
    }
    tgStringTbl* strings = owner->getStringTbl() ? owner->getStringTbl() : owner->createStringTbl();
    text = strings->getText(processFamily.getValue());
}

// ---------------------------------------------------------------- local

tgTechAttrLocal::tgTechAttrLocal(tgTechData* owner) : tgTechAttrBase(owner) { state = 1; }

void tgTechAttrLocal::setDBUPerUU(tgUInt4 index, tgUInt4 value, bool set)
{
    if (index >= numSlots)
        return;
    dbuPerUU[index] = set ? value : getDefaultDBUPerUU(index);
    dbuSet[index] = set ? 1 : 0;
}

void tgTechAttrLocal::setUserUnits(tgUInt4 index, tgUInt4 value, bool set)
{
    if (index >= numSlots)
        return;
    userUnits[index] = set ? value : getDefaultUserUnits(index);
    uuSet[index] = set ? 1 : 0;
}

void tgTechAttrLocal::setDefaultManufacturingGrid(tgUInt4 value, bool set)
{
    manufacturingGrid = set ? value : 0;
    setBits = set ? (setBits | defaultManufacturingGridSetBit) : (setBits & ~defaultManufacturingGridSetBit);
}

void tgTechAttrLocal::setClearanceMeasure(tgUInt4 value, bool set)
{
    clearanceMeasure = set ? value : tgUInt4(tgcEuclidianClearanceMeasure);
    setBits = set ? (setBits | clearanceMeasureSetBit) : (setBits & ~clearanceMeasureSetBit);
}

void tgTechAttrLocal::setGateGrounded(tgInt4 value, bool set)
{
    gateGrounded = set ? value : 0;
    setBits = set ? (setBits | gateGroundedSetBit) : (setBits & ~gateGroundedSetBit);
}

void tgTechAttrLocal::setProcessFamily(const tgString& text)
{
    if (text.getLength() == 0)
        processFamily.setValue(tgStringRef().getValue());
    else
        processFamily.setValue(owner->createStringTbl()->add(text).getValue());
}

int tgTechAttrLocal::validateClearanceMeasure(tgUInt4 value) const
{
    const ScalarAttr& a = clearanceAttr;
    return agreesEverywhere(owner, value, [&](const tgTechAttrBase& x) { return x.isSet(a.bit); }, a.value);
}

int tgTechAttrLocal::validateDefaultManufacturingGrid(tgUInt4 value) const
{
    const ScalarAttr& a = gridAttr;
    return agreesEverywhere(owner, value, [&](const tgTechAttrBase& x) { return x.isSet(a.bit); }, a.value);
}

int tgTechAttrLocal::validateGateGrounded(tgInt4 value) const
{
    const ScalarAttr& a = gateAttr;
    return agreesEverywhere(owner, tgUInt4(value), [&](const tgTechAttrBase& x) { return x.isSet(a.bit); },
                            a.value);
}

int tgTechAttrLocal::validateDBUPerUU(tgUInt4 index, tgUInt4 value) const
{
    return agreesEverywhere(
        owner, value, [&](const tgTechAttrBase& x) { return x.isDBUPerUUSet(index); },
        [&](const tgTechAttrBase& x) { return x.getDBUPerUU(index); });
}

int tgTechAttrLocal::validateUserUnits(tgUInt4 index, tgUInt4 value) const
{
    return agreesEverywhere(
        owner, value, [&](const tgTechAttrBase& x) { return x.isUserUnitsSet(index); },
        [&](const tgTechAttrBase& x) { return x.getUserUnits(index); });
}

int tgTechAttrLocal::validateProcessFamily(const tgString& text) const
{
    if (text.getLength() == 0)
        return 1;
    const std::string v = text.getData();
    return agreesEverywhere(
        owner, v, [](const tgTechAttrBase& x) { return x.hasProcessFamily(); },
        [](const tgTechAttrBase& x) {
            tgString t;
            x.getProcessFamily(t);
            return std::string(t.getData());
        });
}

// ---------------------------------------------------------------- file items

tgUInt8 tgTechAttrLocal::calcDiskSize()
{
    // Items 256 and 273 with four view type names of at most 16 bytes, item
    // 274 with one, and the process family reference.
    return (4 + 4 * (16 + 8)) + 4 + 4 + (8 + 4 * (16 + 8)) + (16 + 16) + 8;
}

void tgTechAttrLocal::write(tgLongMapMemoryLoc& loc, tgDiskTOC& toc, tgUInt8 base)
{
    tgString name;
    toc.startData(tgTechData::designUnitsItem, loc.offset - base);
    loc.writeUInt4(5);
    for (tgUInt4 vt : itemViewTypes) {
        viewTypeName(vt, name);
        writeName(loc, name);
        loc.writeUInt4(dbuPerUU[vt]);
        loc.writeUInt4(userUnits[vt]);
    }
    toc.endData(tgTechData::designUnitsItem, loc.offset - base);

    toc.startData(tgTechData::manufacturingGridItem, loc.offset - base);
    loc.writeUInt4(manufacturingGrid);
    toc.endData(tgTechData::manufacturingGridItem, loc.offset - base);

    toc.startData(tgTechData::gateGroundedItem, loc.offset - base);
    loc.writeUInt4(static_cast<tgUInt4>(gateGrounded));
    toc.endData(tgTechData::gateGroundedItem, loc.offset - base);

    toc.startData(tgTechData::attrSetItem, loc.offset - base);
    loc.writeUInt4(clearanceMeasure);
    loc.writeUInt4(setBits);
    for (tgUInt4 vt : itemViewTypes) {
        viewTypeName(vt, name);
        writeName(loc, name);
        loc.writeUInt4(dbuSet[vt]);
        loc.writeUInt4(uuSet[vt]);
    }
    toc.endData(tgTechData::attrSetItem, loc.offset - base);

    if (dbuSet[hierDesignIndex] || uuSet[hierDesignIndex]) {
        toc.startData(tgTechData::hierDesignUnitsItem, loc.offset - base);
        viewTypeName(hierDesignIndex, name);
        writeName(loc, name);
        loc.writeUInt4(dbuPerUU[hierDesignIndex]);
        loc.writeUInt4(userUnits[hierDesignIndex]);
        loc.writeUInt4(dbuSet[hierDesignIndex]);
        loc.writeUInt4(uuSet[hierDesignIndex]);
        toc.endData(tgTechData::hierDesignUnitsItem, loc.offset - base);
    }

    if (hasProcessFamily()) {
        // A reference that names no string is refused (base error 222).
        owner->createStringTbl()->getText(processFamily.getValue());
        unsigned char buffer[8];
        const tgUInt4 n = tgBasePackedData().writeRef(buffer, tgStringRef(processFamily.getValue()), hugeStrings(owner));
        toc.startData(tgTechData::processFamilyItem, loc.offset - base);
        std::memcpy(loc.ensureWrite(n), buffer, n);
        loc.offset += n;
        toc.endData(tgTechData::processFamilyItem, loc.offset - base);
    }
}

void tgTechAttrLocal::read(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc)
{
    // A view type entry: its slot when it names a design view type.
    const auto slotOf = [](ItemReader& item) {
        tgString name;
        item.name(name);
        const tgUInt4 index = viewTypeIndexOf(name);
        return isDesignViewType(index) ? index : tgNullIndex;
    };
    const auto checkUnits = [](tgUInt4 units) {
        if (units > tgcNanometer)
            badItem("a user unit has no name");
    };

    ItemReader units(toc, loc, tgTechData::designUnitsItem);
    if (units.isPresent()) {
        units.word();
        for (tgUInt4 k = 0; k < 4; k++) {
            const tgUInt4 slot = slotOf(units);
            const tgUInt4 dbu = units.word();
            const tgUInt4 uu = units.word();
            if (slot == tgNullIndex)
                continue;
            checkUnits(uu);
            dbuPerUU[slot] = dbu;
            userUnits[slot] = uu;
        }
    }
    ItemReader grid(toc, loc, tgTechData::manufacturingGridItem);
    if (grid.isPresent())
        manufacturingGrid = grid.word();
    ItemReader gate(toc, loc, tgTechData::gateGroundedItem);
    if (gate.isPresent())
        gateGrounded = static_cast<tgInt4>(gate.word());
    ItemReader set(toc, loc, tgTechData::attrSetItem);
    if (set.isPresent()) {
        clearanceMeasure = set.word();
        if (clearanceMeasure > tgcMaxXYClearanceMeasure)
            badItem("the clearance measure has no name");
        setBits = set.word() & allSetBits;
        for (tgUInt4 k = 0; k < 4; k++) {
            const tgUInt4 slot = slotOf(set);
            const tgUInt4 dbuFlag = set.word();
            const tgUInt4 uuFlag = set.word();
            if (slot == tgNullIndex)
                continue;
            dbuSet[slot] = dbuFlag ? 1 : 0;
            uuSet[slot] = uuFlag ? 1 : 0;
        }
        state = 1;
    } else {
        state = 0;
    }
    ItemReader hier(toc, loc, tgTechData::hierDesignUnitsItem);
    if (hier.isPresent()) {
        const tgUInt4 slot = slotOf(hier);
        const tgUInt4 dbu = hier.word();
        const tgUInt4 uu = hier.word();
        const tgUInt4 dbuFlag = hier.word();
        const tgUInt4 uuFlag = hier.word();
        if (slot != tgNullIndex) {
            checkUnits(uu);
            dbuPerUU[slot] = dbu;
            userUnits[slot] = uu;
            dbuSet[slot] = dbuFlag ? 1 : 0;
            uuSet[slot] = uuFlag ? 1 : 0;
        }
    }
    ItemReader family(toc, loc, tgTechData::processFamilyItem);
    if (family.isPresent()) {
        const int wide = hugeStrings(owner) ? 1 : 0;
        tgStringRef ref;
        tgBasePackedData().readRef(family.swap() ? 1 : 0, family.bytes(wide ? 8 : 4), ref, wide);
        processFamily.setValue(ref.getValue());
    }
}

void tgTechAttrLocal::postRead()
{
    if (state != 0)
        return;
    setBits = allSetBits;
    for (tgUInt4 i = 0; i < numSlots; i++) {
        dbuSet[i] = 1;
        uuSet[i] = 1;
    }
}

void tgTechAttrLocal::preWriteAttributes()
{
    if (isSet(clearanceMeasureSetBit))
        owner->setFlag(tgTechData::clearanceMeasureFlag, clearanceMeasure != 0);
}

void tgTechAttrLocal::postReadAttributes()
{
    if ((owner->getFlags() & tgTechData::clearanceMeasureFlag) && !isSet(clearanceMeasureSetBit)) {
        clearanceMeasure = tgcMaxXYClearanceMeasure;
        setBits |= clearanceMeasureSetBit;
    }
    postRead();
}

// ---------------------------------------------------------------- cache

tgTechAttrCache::tgTechAttrCache(tgTechData* owner) : tgTechAttrBase(owner) {}

void tgTechAttrCache::build()
{
    setDefaults();
    const tgTechDataArray& list = owner->getRefList().getTechDataList();
    tgUInt4 open = 2 * maxDesignViewType + 6;
    for (tgUInt4 k = 0; k < list.getNumElements() && open; k++) {
        const tgTechAttrLocal& d = list[k]->getLocalAttrs();
        if (!isSet(clearanceMeasureSetBit) && d.isSet(clearanceMeasureSetBit)) {
            clearanceMeasure = d.getClearanceMeasure();
            setBits |= clearanceMeasureSetBit;
            open--;
        }
        if (!isSet(defaultManufacturingGridSetBit) && d.isSet(defaultManufacturingGridSetBit)) {
            manufacturingGrid = d.getDefaultManufacturingGrid();
            setBits |= defaultManufacturingGridSetBit;
            open--;
        }
        if (!isSet(gateGroundedSetBit) && d.isSet(gateGroundedSetBit)) {
            gateGrounded = d.isGateGrounded();
            setBits |= gateGroundedSetBit;
            open--;
        }
        if (!hasProcessFamily() && d.hasProcessFamily()) {
            tgString text;
            d.getProcessFamily(text);
            if (text.getLength())
                processFamily.setValue(owner->createStringTbl()->add(text).getValue());
            open--;
        }
        for (tgUInt4 j = 0; j <= maxDesignViewType && j < numSlots; j++) {
            if (!dbuSet[j] && d.isDBUPerUUSet(j)) {
                dbuPerUU[j] = d.getDBUPerUU(j);
                dbuSet[j] = 1;
                open--;
            }
            if (!uuSet[j] && d.isUserUnitsSet(j)) {
                userUnits[j] = d.getUserUnits(j);
                uuSet[j] = 1;
                open--;
            }
        }
    }
    state = 1;
    builtAt = tgTechGraphList::getGeneration();
}

bool tgTechAttrCache::isValid() const { return state != 0 && builtAt == tgTechGraphList::getGeneration(); }

void tgTechAttrCache::invalidate(int propagate)
{
    state = 0;
    if (!propagate)
        return;
    const tgTechDataArray& users = owner->getUsedInList().getTechDataList();
    for (tgUInt4 k = 0; k < users.getNumElements(); k++)
        users[k]->invalidateAttrCache();
}

}  // namespace Tesselgrid_4
