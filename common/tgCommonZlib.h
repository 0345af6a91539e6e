#pragma once

// The compression functions of the common library: zlib's functions of the
// same names, arguments and result codes, so that the other libraries need
// not link zlib themselves.
namespace tgCommonZlib {

unsigned long compressBound(unsigned long sourceLen);
int compress2(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
              unsigned long sourceLen, int level);
int uncompress(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
               unsigned long sourceLen);

}  // namespace tgCommonZlib
