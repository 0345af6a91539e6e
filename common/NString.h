#pragma once

#include <cstddef>
#include <cstdint>

namespace tgCommon {

// A text in a shared, reference-counted buffer. Copies share the buffer; the
// last sharer frees it. A string made from a null text holds no buffer.
class NString {
public:
    NString(const char* text = nullptr);
    NString(const NString& other);
    ~NString() { clear(); }

    NString& operator=(const NString& other);
    NString& operator=(const char* text);

    // Gives up the buffer (freeing it when this was its last sharer).
    void clear();
    size_t length() const;
    // The text, or null when the string holds none.
    const char* str() const;

private:
    struct Buffer;
    static Buffer* dup(const char* text);

    Buffer* m_buf;
};

}  // namespace tgCommon
