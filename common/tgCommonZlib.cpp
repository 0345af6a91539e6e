#include "tgCommonZlib.h"

#include <zlib.h>

namespace tgCommonZlib {

unsigned long compressBound(unsigned long sourceLen)
{
    return ::compressBound(sourceLen);
}

int compress2(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
              unsigned long sourceLen, int level)
{
    return ::compress2(dest, destLen, source, sourceLen, level);
}

int uncompress(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
               unsigned long sourceLen)
{
    return ::uncompress(dest, destLen, source, sourceLen);
}

}  // namespace tgCommonZlib
