#include "tgMemoryError.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tgMemory.h"

namespace Tesselgrid_4 {

namespace {

constexpr tgUInt8 MiB = 1048576;

}  // namespace

tgMemoryError::tgMemoryError()
    : tgException(tgcMemoryAllocFailed, msgBufferSize), allocSize(0), sbrk(0), tgVMSize(0),
      availableMem(0), physicalMem(0), limitMem(0)
{
}

tgMemoryError::tgMemoryError(const tgMemoryError& other)
    : tgException(other), allocSize(other.allocSize), sbrk(other.sbrk), tgVMSize(other.tgVMSize),
      availableMem(other.availableMem), physicalMem(other.physicalMem), limitMem(other.limitMem)
{
}

void tgMemoryError::setValues(tgUInt4 id, size_t size)
{
    try {
        allocSize = size;
        sbrk = tgMemoryInfo::getSbrk() - tgMemoryInfo::startSbrk;
        tgVMSize = tgMemoryInfo::getLibMemory();
        limitMem = tgMemoryInfo::getLimit();
        tgMemoryInfo::getOSMemory(availableMem, physicalMem);
        msgId = id;
        formatText();
    } catch (...) {
        throw std::bad_alloc();
    }
}

// Formats without allocating: the text buffer holds the longest result.
void tgMemoryError::formatText()
{
    char limitLine[96];
    if (isUnlimited()) {
        snprintf(limitLine, sizeof limitLine, "\n");
    } else {
        snprintf(limitLine, sizeof limitLine, "The virtual memory limit is %lluMB.\n",
                 static_cast<unsigned long long>(limitMem / MiB));
    }
    // The request size is printed in full: the table's "%u" would show only
    // its low 32 bits, which misreports requests of 4 GiB and more.
    const char* tableFormat = getFormatString();
    char fmt[512];
    const char* sizeField = strstr(tableFormat, "%u");
    size_t head = sizeField ? static_cast<size_t>(sizeField - tableFormat) : 0;
    if (!sizeField || strlen(tableFormat) + 3 >= sizeof fmt) {
        throw std::bad_alloc();
    }
    memcpy(fmt, tableFormat, head);
    memcpy(fmt + head, "%llu", 4);
    strcpy(fmt + head + 4, sizeField + 2);
    msg.format(fmt, static_cast<unsigned long long>(allocSize),
               static_cast<unsigned long long>(sbrk / MiB),
               static_cast<unsigned long long>(tgVMSize / MiB),
               static_cast<unsigned long long>(availableMem / MiB),
               static_cast<unsigned long long>(physicalMem / MiB), limitLine);
}

}  // namespace Tesselgrid_4
