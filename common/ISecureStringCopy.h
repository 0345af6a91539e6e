#pragma once

namespace tgCommon {

class ISecureStringCopy {
public:
    // Copies src into dst, whose capacity is size bytes: the whole text with
    // its terminating zero when it fits, otherwise the first size - 1 bytes
    // and a terminating zero. A capacity of 0 writes nothing. Returns dst.
    static char* copy(char* dst, const char* src, unsigned int size);
};

}  // namespace tgCommon
