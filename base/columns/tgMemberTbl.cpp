#include "tgMemberTbl.h"

#include "tgBaseTbl.h"
#include "tgException.h"
#include "tgLongMapMemoryLoc.h"

namespace Tesselgrid_4 {

tgMemberTbl::tgMemberTbl() : key(tgNullIndex8), state(initialState), owner(nullptr) {}

tgMemberTbl::tgMemberTbl(const tgMemberTbl& other) : key(other.key), state(other.state), owner(nullptr) {}

tgMemberTbl& tgMemberTbl::operator=(const tgMemberTbl& other)
{
    key = other.key;
    state = other.state;
    return *this;
}

tgMemberTbl::~tgMemberTbl() {}

tgUInt4 tgMemberTbl::getOwnerSize() const
{
    return owner ? owner->getSize() : 0;
}

tgUInt4 tgMemberTbl::getOwnerCount() const
{
    return owner ? owner->getNumUsed() : 0;
}

tgUInt4 tgMemberTbl::getCheckedCount(tgUInt8 storageSize) const
{
    const tgUInt4 n = getOwnerCount();
    if (n > storageSize) {
        throw tgError(tgcCorruptedBaseTbl);
    }
    return n;
}

tgUInt4 tgMemberTbl::getWidth() const
{
    const tgUInt4 n = getOwnerSize();
    return n ? tgUInt4(calcVMSize() / n) : 0;
}

void tgMemberTbl::initData()
{
    state |= holdsDataBit;
    resize(getOwnerSize());
}

void tgMemberTbl::resize(tgUInt4) {}

bool tgMemberTbl::isValidEntry(tgUInt4 index) const
{
    return owner && owner->isValidEntry(index);
}

void tgMemberTbl::init(tgBaseTbl* o, tgUInt8 k, tgColumnKeep keep)
{
    owner = o;
    key = k;
    if (!keep.persistent()) {
        state &= ~persistentBit;
    }
    if (!keep.holdsData()) {
        state &= ~holdsDataBit;
    }
    if (!keep.isMutable()) {
        state &= ~mutableBit;
    }
}

void tgMemberTbl::setOnDisk(int onDisk)
{
    setBit(notOnDiskBit, !onDisk);
}

tgUInt8 tgMemberTbl::calcDiskSize() const
{
    return 4;
}

tgUInt8 tgMemberTbl::calcVMSize() const
{
    return sizeof(tgMemberTbl);
}

void tgMemberTbl::write(tgLongMapMemoryLoc& loc)
{
    loc.writeUInt4(state);
}

void tgMemberTbl::read(tgLongMapMemoryLoc& loc)
{
    readState(loc, true);
}

void tgMemberTbl::readState(tgLongMapMemoryLoc& loc, bool sizeStorage)
{
    const tgUInt4 kept = state & (mutableBit | staticBit);
    state = loc.readUInt4();
    if (state & holdsDataBit) {
        // The storage is sized for the owner before the payload is read: a
        // payload that cannot hold the owner's entries is damage, and their
        // count no request for memory (a table read from a file has exactly
        // as many entries as it uses).
        const tgUInt8 need = getMinPayloadSize(getOwnerCount());
        if (need && need > loc.getReadableSize()) {
            throw tgError(tgcCorruptedBaseTbl);
        }
        if (sizeStorage) {
            resize(getOwnerSize());
        }
    } else if (kept & staticBit) {
        throw tgError(tgcCorruptedBaseDatabase, "Invalid member table state");
    }
    state = (state & ~(mutableBit | staticBit)) | kept;
}

}  // namespace Tesselgrid_4
