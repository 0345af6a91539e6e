#include "NString.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tgCommon {

// The count and the length are full-width so that neither long texts nor
// many sharers can wrap them.
struct NString::Buffer {
    uint64_t count;
    size_t length;
    char text[1];
};

NString::Buffer* NString::dup(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text);
    void* mem = std::malloc(offsetof(Buffer, text) + n + 1);
    if (!mem)
        throw std::bad_alloc();
    Buffer* buf = static_cast<Buffer*>(mem);
    buf->count = 1;
    buf->length = n;
    std::memcpy(buf->text, text, n + 1);
    return buf;
}

NString::NString(const char* text) : m_buf(dup(text)) {}

NString::NString(const NString& other) : m_buf(other.m_buf)
{
    if (m_buf)
        ++m_buf->count;
}

NString& NString::operator=(const NString& other)
{
    Buffer* buf = other.m_buf;  // other may be this very string
    if (buf)
        ++buf->count;
    clear();
    m_buf = buf;
    return *this;
}

NString& NString::operator=(const char* text)
{
    Buffer* buf = dup(text);  // before clear(): text may lie in our own buffer
    clear();
    m_buf = buf;
    return *this;
}

void NString::clear()
{
    if (!m_buf)
        return;
    if (m_buf->count == 1)
        std::free(m_buf);
    else
        --m_buf->count;
    m_buf = nullptr;
}

size_t NString::length() const
{
    return m_buf ? m_buf->length : 0;
}

const char* NString::str() const
{
    return m_buf ? m_buf->text : nullptr;
}

}  // namespace tgCommon
