#include "tgDMTurboStream.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace tgDMTurbo {

namespace {

uint32_t initialCapacity(uint32_t n)
{
    if (n > Stream::cMaxCapacity)
        throw std::length_error("stream capacity");
    uint32_t capacity = 256;
    while (capacity < n)
        capacity *= 2;
    return capacity;
}

}  // namespace

Stream::Stream(uint32_t n) : m_position(0), m_size(0), m_capacity(initialCapacity(n)), m_bytes(nullptr)
{
    m_bytes = static_cast<char*>(std::calloc(m_capacity, 1));
    if (!m_bytes)
        throw std::bad_alloc();
}

Stream::~Stream()
{
    std::free(m_bytes);
}

void Stream::reserve(uint32_t n)
{
    if (m_capacity > n)
        return;
    // Doubling must not wrap: a size beyond the cap is refused outright.
    if (n >= cMaxCapacity)
        throw std::length_error("stream capacity");
    uint32_t capacity = m_capacity;
    do
        capacity *= 2;
    while (capacity < n);
    char* bytes = static_cast<char*>(std::realloc(m_bytes, capacity));
    if (!bytes)
        throw std::bad_alloc();
    std::memset(bytes + m_capacity, 0, capacity - m_capacity);
    m_bytes = bytes;
    m_capacity = capacity;
}

void Stream::setSize(uint32_t n)
{
    reserve(n);
    m_size = n;
}

void Stream::clear(uint32_t n)
{
    if (n < m_size) {
        std::memset(m_bytes + n, 0, m_size - n);
        m_size = n;
    } else if (n > m_size) {
        uint32_t old = m_size;
        setSize(n);
        std::memset(m_bytes + old, 0, n - old);
    }
    if (m_position > n)
        m_position = n;
}

void Stream::setPosition(uint32_t position)
{
    if (position > m_size)
        throw StreamDamage("position beyond the data");
    m_position = position;
}

char* Stream::grow(uint32_t n)
{
    if (n > cMaxCapacity - m_position)
        throw std::length_error("stream capacity");
    uint32_t end = m_position + n;
    if (end > m_size)
        setSize(end);
    char* at = m_bytes + m_position;
    m_position = end;
    return at;
}

void Stream::inFrom(const char* src, int32_t n)
{
    uint32_t count = n == -1 ? static_cast<uint32_t>(std::strlen(src) + 1) : static_cast<uint32_t>(n);
    std::memcpy(grow(count), src, count);
}

void Stream::outTo(char* dst, int32_t n)
{
    uint32_t count = n == -1 ? remaining() : static_cast<uint32_t>(n);
    require(count);
    std::memcpy(dst, m_bytes + m_position, count);
    m_position += count;
}

void Stream::require(uint32_t n) const
{
    if (n > remaining())
        throw StreamDamage("read past the end of the data");
}

void Stream::requireItems(uint32_t count, uint32_t minItemSize) const
{
    if (static_cast<uint64_t>(count) * minItemSize > remaining())
        throw StreamDamage("count larger than the data can hold");
}

Stream& Stream::operator<<(char c)
{
    *grow(1) = c;
    return *this;
}

Stream& Stream::operator<<(uint32_t v)
{
    putU32(grow(4), v);
    return *this;
}

Stream& Stream::operator<<(int64_t v)
{
    uint64_t u = static_cast<uint64_t>(v);
    char* at = grow(8);
    putU32(at, static_cast<uint32_t>(u));
    putU32(at + 4, static_cast<uint32_t>(u >> 32));
    return *this;
}

Stream& Stream::operator<<(const std::string& s)
{
    uint32_t n = static_cast<uint32_t>(s.size());
    char* at = grow(n + 1);
    std::memcpy(at, s.data(), n);
    at[n] = '\0';
    return *this;
}

Stream& Stream::operator>>(char& c)
{
    require(1);
    c = m_bytes[m_position++];
    return *this;
}

Stream& Stream::operator>>(uint32_t& v)
{
    require(4);
    v = getU32(m_bytes + m_position);
    m_position += 4;
    return *this;
}

Stream& Stream::operator>>(int64_t& v)
{
    require(8);
    uint64_t low = getU32(m_bytes + m_position);
    uint64_t high = getU32(m_bytes + m_position + 4);
    v = static_cast<int64_t>(low | (high << 32));
    m_position += 8;
    return *this;
}

Stream& Stream::operator>>(std::string& s)
{
    const char* start = m_bytes + m_position;
    const void* end = std::memchr(start, '\0', remaining());
    if (!end)
        throw StreamDamage("string without its terminating zero");
    uint32_t n = static_cast<uint32_t>(static_cast<const char*>(end) - start);
    s.assign(start, n);
    m_position += n + 1;
    return *this;
}

void Stream::putU32At(uint32_t offset, uint32_t v)
{
    if (offset > m_size || m_size - offset < 4)
        throw StreamDamage("write past the end of the data");
    putU32(m_bytes + offset, v);
}

uint32_t Stream::getU32At(uint32_t offset) const
{
    if (offset > m_size || m_size - offset < 4)
        throw StreamDamage("read past the end of the data");
    return getU32(m_bytes + offset);
}

}  // namespace tgDMTurbo
