// The byte buffer in which the back end builds and reads its frames, string
// tables, operation logs and library images. Integers travel big-endian; a
// 64-bit value travels as its low 32-bit half and then its high half; a
// string is its characters and one zero byte, without a length. Reads are
// checked: a read past the valid bytes, or a string without its zero byte
// inside them, raises StreamDamage instead of touching memory outside the
// buffer, so data from a peer can be decoded without trusting it.
#pragma once
#include <cstdint>
#include <string>

namespace tgDMTurbo {

// Data that does not decode: a read past the end, a count or identifier that
// the data cannot hold. Internal to the back end; the reader that catches it
// reports the damage with the back end's own message.
class StreamDamage {
public:
    explicit StreamDamage(const char* what) : m_what(what) {}
    const char* what() const { return m_what; }

private:
    const char* m_what;
};

class Stream {
public:
    // No stream grows beyond this many bytes (1 GiB): a size asked beyond it
    // is refused with std::length_error before any memory is taken.
    static constexpr uint32_t cMaxCapacity = 1u << 30;

    // Capacity 256 for n up to 256, else the smallest 256 * 2^k not below n.
    explicit Stream(uint32_t n = 256);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Nothing while the capacity exceeds n; otherwise doubles the capacity
    // (at least once) until it is not below n, keeping the contents.
    void reserve(uint32_t n);
    // reserve(n), then the size becomes n.
    void setSize(uint32_t n);
    // Zero-fills the bytes from n to the size, makes n the size and moves the
    // position back to n when it was beyond.
    void clear(uint32_t n);

    // Appends n bytes of src at the position (n == -1: the C string and its
    // zero byte) and moves the position past them.
    void inFrom(const char* src, int32_t n);
    // Copies n bytes from the position to dst and moves past them (n == -1:
    // everything up to the size).
    void outTo(char* dst, int32_t n);

    Stream& operator<<(char c);
    Stream& operator<<(uint32_t v);
    Stream& operator<<(int64_t v);
    Stream& operator<<(const std::string& s);

    Stream& operator>>(char& c);
    Stream& operator>>(uint32_t& v);
    Stream& operator>>(int64_t& v);
    Stream& operator>>(std::string& s);

    uint32_t getPosition() const { return m_position; }
    void setPosition(uint32_t position);
    uint32_t getSize() const { return m_size; }
    uint32_t getCapacity() const { return m_capacity; }
    // Valid bytes after the position.
    uint32_t remaining() const { return m_position < m_size ? m_size - m_position : 0; }
    char* getBytes() { return m_bytes; }
    const char* getBytes() const { return m_bytes; }

    // Raises StreamDamage unless n bytes follow the position.
    void require(uint32_t n) const;
    // A count of items read from the stream that each take at least
    // minItemSize bytes: raises StreamDamage when the remaining bytes cannot
    // hold that many.
    void requireItems(uint32_t count, uint32_t minItemSize) const;

    // Writes v big-endian at offset (the bytes must be valid already).
    void putU32At(uint32_t offset, uint32_t v);
    uint32_t getU32At(uint32_t offset) const;

private:
    // Makes room for n more bytes at the position, growing the size.
    char* grow(uint32_t n);

    uint32_t m_position;
    uint32_t m_size;
    uint32_t m_capacity;
    char* m_bytes;
};

// Big-endian conversion of 32-bit values in byte buffers.
inline void putU32(char* p, uint32_t v)
{
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
}

inline uint32_t getU32(const char* p)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

}  // namespace tgDMTurbo
