#include "ISecureStringCopy.h"

#include <cstring>

namespace tgCommon {

char* ISecureStringCopy::copy(char* dst, const char* src, unsigned int size)
{
    if (size == 0)
        return dst;
    size_t n = strnlen(src, size);
    if (n >= size)
        n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    return dst;
}

}  // namespace tgCommon
