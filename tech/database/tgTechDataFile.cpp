#include <algorithm>
#include <cstring>
#include <iterator>

#include "tgConstraintGroup.h"
#include "tgDefragmentMap.h"
#include "tgDiskTOC.h"
#include "tgException.h"
#include "tgFeatureTbl.h"
#include "tgGroupTbl.h"
#include "tgLongMapMemoryLoc.h"
#include "tgPackedData.h"
#include "tgPolicy.h"
#include "tgString.h"
#include "tgTechAttr.h"
#include "tgTechData.h"

namespace Tesselgrid_4 {

namespace {

// The data-model features of technology databases, in registration order:
// identifier, name, object type, category, kind of change, data-model
// revision, policy ('o' open, 'a' open in append) with its revision, and
// the slot whose table detects or holds the feature (none: 0xFFFFFFFF).
struct TechFeature {
    tgUInt4 id;
    const char* name;
    tgUInt4 objectType;
    tgCategoryEnum category;
    tgDataModelModTypeEnum modType;
    tgUInt4 rev;
    char policy;
    tgUInt4 policyRev;
    tgUInt4 dataType;
};

constexpr tgUInt4 incrementalTechFeature = 16;
constexpr tgUInt4 gateGroundedFeature = 7;
constexpr tgUInt4 processFamilyFeature = 17;
constexpr tgUInt4 layerPairExclusionFeature = 18;
constexpr tgUInt4 newViaVariantFeature = 35;

const TechFeature techFeatures[] = {
    {4, "New Material Type", tgcPhysicalLayerType, tgcTechnologyCategory, tgcAdditionDataModelModType, 2, 'o', 1, 12},
    {14, "New Derived Layer", tgcDerivedLayerType, tgcTechnologyCategory, tgcAdditionDataModelModType, 2, 'o', 1, 12},
    {13, "Derived Layer Param", 0, tgcTechnologyCategory, tgcAdditionDataModelModType, 2, 'a', 1, 24},
    {15, "Reference to Derived Layer Param", tgcDerivedLayerParamType, tgcTechnologyCategory,
     tgcAdditionDataModelModType, 2, 'o', 1, 25},
    {gateGroundedFeature, "Gate Grounded Attribute on Tech", tgcTechType, tgcTechnologyCategory,
     tgcAdditionDataModelModType, 2, 'a', 1, tgNullIndex},
    {incrementalTechFeature, "IncrementalTech", tgcTechType, tgcTechnologyCategory, tgcChangeDataModelModType, 3, 'o',
     2, tgNullIndex},
    {processFamilyFeature, "Process Family", tgcTechType, tgcTechnologyCategory, tgcAdditionDataModelModType, 4, 'a',
     3, tgNullIndex},
    {layerPairExclusionFeature, "Layer Pair Exclusion", tgcTechType, tgcTechnologyCategory,
     tgcAdditionDataModelModType, 4, 'a', 3, 12},
    {21, "Layer Derived From Purpose", tgcTechType, tgcTechnologyCategory, tgcAdditionDataModelModType, 4, 'o', 3, 12},
    {22, "New Reserved Purpose", tgcTechType, tgcTechnologyCategory, tgcAdditionDataModelModType, 4, 'o', 3, 13},
    {newViaVariantFeature, "New Via Variant", tgcTechType, tgcViaVariantCategory, tgcAdditionDataModelModType, 4, 'o',
     3, 30},
};

// A string reference in the width of the file's strings (8 bytes with the
// huge string data feature, else 4).
void writeStringRef(tgLongMapMemoryLoc& loc, tgUInt8 ref, bool wide)
{
    unsigned char buffer[8];
    const tgUInt4 n = tgBasePackedData().writeRef(buffer, tgStringNameRef(ref), wide ? 1 : 0);
    std::memcpy(loc.ensureWrite(n), buffer, n);
    loc.offset += n;
}

// Where an item of the header lies, when the file has it; one that lies
// outside the file or is too short for its value is a damaged file.
bool itemAt(const tgDiskTOC& toc, const tgLongMapMemoryLoc& base, tgUInt8 id, tgUInt8 need, tgLongMapMemoryLoc& at)
{
    const tgUInt4 pos = toc.find(id);
    if (pos == tgNullIndex || toc.getOffset(pos) == ~tgUInt8(0))
        return false;
    if (toc.getSize(pos) < need)
        throw tgError(tgcCorruptedBaseDatabase, "The technology database header is damaged");
    at = base;
    at.offset = base.offset + toc.getOffset(pos);
    return true;
}

}  // namespace

void tgTechData::initFeatures()
{
    tgFeatureTbl* registry = tgFeatureTbl::get();
    for (const TechFeature& f : techFeatures) {
        const tgOpenPolicy open(f.policyRev);
        const tgOpenInAppendPolicy append(f.policyRev);
        const tgPolicy* policy = f.policy == 'o' ? static_cast<const tgPolicy*>(&open) : &append;
        registry->create(f.id, tgString(f.name), tgcTechDBType, tgcNoDomain, f.category, f.objectType, f.modType,
                         f.rev, policy, 0, f.dataType, 0);
    }
}

// ---------------------------------------------------------------- sizes

tgUInt8 tgTechData::calcHeaderDiskSize() const { return tgDMDatabaseFile::calcHeaderDiskSize() + 352; }

// ---------------------------------------------------------------- writing

void tgTechData::writeData(tgLongMapMemoryLoc& loc, tgDiskTOC& newTOC, tgUInt8 hs)
{
    localAttrs->preWriteAttributes();
    const tgUInt4 saved = flags;
    flags &= ~transientFlags;
    try {
        tgDMDatabaseFile::writeData(loc, newTOC, hs);
    } catch (...) {
        flags = saved;
        throw;
    }
    flags = saved;
    localAttrs->write(loc, newTOC, hs);
    const auto word = [&](tgUInt8 id, tgUInt4 value) {
        newTOC.startData(id, loc.offset - hs);
        loc.writeUInt4(value);
        newTOC.endData(id, loc.offset - hs);
    };
    word(defaultGroupItem, defaultGroup);
    word(foundryGroupItem, foundryGroup);
    const bool wide = hasWideStringsForWrite();
    newTOC.startData(defaultGroupNameItem, loc.offset - hs);
    writeStringRef(loc, defaultName.getValue(), wide);
    newTOC.endData(defaultGroupNameItem, loc.offset - hs);
    newTOC.startData(foundryGroupNameItem, loc.offset - hs);
    writeStringRef(loc, foundryName.getValue(), wide);
    newTOC.endData(foundryGroupNameItem, loc.offset - hs);
}

// ---------------------------------------------------------------- reading

bool tgTechData::isOwnHeaderItem(tgUInt8 id) const
{
    return std::find(std::begin(headerItems), std::end(headerItems), id) != std::end(headerItems);
}

void tgTechData::readData(const tgDiskTOC& diskTOC, const tgLongMapMemoryLoc& loc)
{
    tgDMDatabaseFile::readData(diskTOC, loc);
    flags &= ~transientFlags;
    localAttrs->read(diskTOC, loc);
    localAttrs->postReadAttributes();
    tgLongMapMemoryLoc at;
    if (itemAt(diskTOC, loc, defaultGroupItem, 4, at))
        defaultGroup = at.readUInt4();
    if (itemAt(diskTOC, loc, foundryGroupItem, 4, at))
        foundryGroup = at.readUInt4();
    const int wide = hasWideStringsOnDisk() ? 1 : 0;
    const tgUInt8 width = wide ? 8 : 4;
    const auto nameRef = [&](tgUInt8 id, tgUInt4 index, tgStringNameRefAccessor& name) {
        if (index != tgNullIndex || !itemAt(diskTOC, loc, id, width, at))
            return;
        tgStringNameRef ref;
        tgBasePackedData().readRef(at.swap() ? 1 : 0, at.ensureRead(width), ref, wide);
        name.setValue(ref.getValue());
    };
    nameRef(defaultGroupNameItem, defaultGroup, defaultName);
    nameRef(foundryGroupNameItem, foundryGroup, foundryName);
}

void tgTechData::upgrade()
{
    // A group index comes from the file: it must name a live group of the
    // constraint group table, else the file is damaged.
    const auto complete = [&](tgUInt4& index, tgStringNameRefAccessor& name) {
        if (index == tgNullIndex)
            return;
        tgConstraintGroupTbl* groups = tgConstraintGroupTbl::find(this);
        if (!groups || index >= groups->getNumUsed() || !groups->isLive(index))
            throwCorruptedDBError("The default or foundry constraint group of the technology is not in the file. ");
        if (name.getValue() >= tgStringNameRef::none - 1)
            name.setValue(groups->getNameCol().get(index));
    };
    complete(defaultGroup, defaultName);
    complete(foundryGroup, foundryName);
}

void tgTechData::setupStringMinimization()
{
    tgDMDatabaseFile::setupStringMinimization();
    registerStringAccessor(&foundryName);
    registerStringAccessor(&defaultName);
    registerStringAccessor(&localAttrs->getProcessFamilyRef());
    registerStringAccessor(&attrCache->getProcessFamilyRef());
}

void tgTechData::postDefragment(tgUInt4 slot, const tgDefragmentMap& map)
{
    tgDMDatabaseFile::postDefragment(slot, map);
    if (slot != tgcConstraintGroupTechDataType)
        return;
    if (defaultGroup != tgNullIndex)
        defaultGroup = map[defaultGroup];
    if (foundryGroup != tgNullIndex)
        foundryGroup = map[foundryGroup];
}

void tgTechData::restoreUndoFlags(tgUInt4 saved)
{
    flags = (flags & 0x03FFFFE0u) | (saved & 0xFC00001Fu);
}

// ---------------------------------------------------------------- features

void tgTechData::detectFeatures(tgUInt8 diskSize)
{
    tgDMDatabaseFile::detectFeatures(diskSize);
    // A layer header bound to no layer refers to another technology too.
    if (getNumRefs() != 0 || (hasUnboundLayerHeaders && hasUnboundLayerHeaders(this)))
        tgFeatureDBTbl::recordFeature(this, incrementalTechFeature);
    if (localAttrs->isGateGrounded())
        tgFeatureDBTbl::recordFeature(this, gateGroundedFeature);
    tgConstraintGroupTbl* groups = tgConstraintGroupTbl::find(this);
    tgDataTbl* groupTbl = findDataTbl(tgcGroupTechDataType);
    if (groups && groups->getNumUsed() != groups->getNumDeleted() && groupTbl) {
        tgArray<tgUInt4> owners(1);
        owners.append(groupTbl->getDataType());
        groups->detectDbFeatures(owners);
    }
    if (localAttrs->hasProcessFamily())
        tgFeatureDBTbl::recordFeature(this, processFamilyFeature);
    if (hasExcludedLayers && hasExcludedLayers(this))
        tgFeatureDBTbl::recordFeature(this, layerPairExclusionFeature);
    if (hasSlotMaker(tgcViaVariantTechDataType)) {
        tgDataTbl* variants = createDataTbl(tgcViaVariantTechDataType);
        if (variants && variants->getNumUsed() != variants->getNumDeleted())
            tgFeatureDBTbl::recordFeature(this, newViaVariantFeature);
    }
}

}  // namespace Tesselgrid_4
