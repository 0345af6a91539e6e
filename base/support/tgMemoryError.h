// The memory error: what the process, the libraries and the system had when
// an allocation or a resize failed.
#pragma once

#include <cstddef>

#include "tgException.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class __attribute__((visibility("default"))) tgMemoryError : public tgException {
public:
    // Identifier 64, an empty text with a 4096-byte buffer, all figures 0.
    tgMemoryError();
    // Copies the identifier, the text (into a buffer of the same capacity)
    // and the figures.
    tgMemoryError(const tgMemoryError& other);

    // Fills the figures and the text for a failed request of size bytes
    // (msgId 64 allocation, 65 resize). Any failure while doing so becomes
    // std::bad_alloc: a memory error must not fail with another error.
    void setValues(tgUInt4 msgId, size_t size);

    tgUInt8 getAllocSize() const { return allocSize; }
    tgUInt8 getSbrk() const { return sbrk; }
    tgUInt8 getTGVMSize() const { return tgVMSize; }
    tgUInt8 getAvailableMem() const { return availableMem; }
    tgUInt8 getPhysicalMem() const { return physicalMem; }
    tgUInt8 getLimitMem() const { return limitMem; }
    // True when the address-space limit is above the physical memory.
    bool isUnlimited() const { return limitMem > physicalMem; }

    // Capacity of the text buffer: messages 64 and 65 always fit, so the
    // failure path formats without allocating.
    static constexpr tgUInt4 msgBufferSize = 4096;

private:
    void formatText();

    tgUInt8 allocSize;
    tgUInt8 sbrk;
    tgUInt8 tgVMSize;
    tgUInt8 availableMem;
    tgUInt8 physicalMem;
    tgUInt8 limitMem;
};

}  // namespace Tesselgrid_4
