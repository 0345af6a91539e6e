#include "HashTable.h"

namespace tgCommon {

namespace {

// From the last character to the first, each taken as a signed byte value.
uint32_t hashText(const char* key, size_t length)
{
    uint32_t h = 0;
    for (size_t i = length; i-- > 0;) {
        int32_t c = static_cast<signed char>(key[i]);
        h = (h + 733u * static_cast<uint32_t>(c)) * 1973u;
    }
    return h;
}

}  // namespace

uint32_t HashFunction<const char*>::operator()(const char* key) const
{
    return hashText(key, std::strlen(key));
}

uint32_t HashFunction<std::string>::operator()(const std::string& key) const
{
    return hashText(key.data(), key.size());
}

}  // namespace tgCommon
