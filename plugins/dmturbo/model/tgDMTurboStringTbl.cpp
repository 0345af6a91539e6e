#include "tgDMTurboStringTbl.h"

#include <algorithm>
#include <cstring>

namespace tgDMTurbo {

StringTbl::StringTbl(StringTbl* master) : m_base(0), m_strings(8192), m_master(nullptr)
{
    setMaster(master);
}

uint32_t StringTbl::findKey(const std::string& s) const
{
    uint32_t* offset = m_index->find(s);
    if (offset)
        return m_base + *offset;
    return m_master ? m_master->findKey(s) : cNoString;
}

uint32_t StringTbl::operator[](const std::string& s)
{
    uint32_t id = findKey(s);
    return id != cNoString ? id : addString(s);
}

uint32_t StringTbl::addString(const std::string& s)
{
    uint32_t offset = m_strings.getSize();
    m_strings.setPosition(offset);
    m_strings << s;
    if (!m_index->find(s))
        m_index->insert(s, offset);
    m_starts.push_back(offset);
    return m_base + offset;
}

bool StringTbl::isValidId(uint32_t id) const
{
    if (id < m_base)
        return m_master && m_master->isValidId(id);
    uint32_t offset = id - m_base;
    return std::binary_search(m_starts.begin(), m_starts.end(), offset);
}

const char* StringTbl::cStrAt(uint32_t id) const
{
    if (id < m_base) {
        if (!m_master)
            throw StreamDamage("string identifier outside the string table");
        return m_master->cStrAt(id);
    }
    if (!isValidId(id))
        throw StreamDamage("string identifier outside the string table");
    return m_strings.getBytes() + (id - m_base);
}

std::string StringTbl::operator[](uint32_t id) const
{
    return cStrAt(id);
}

void StringTbl::strmOut(Stream& s, uint32_t from) const
{
    uint32_t size = m_strings.getSize();
    if (from > size)
        from = size;
    s << (size - from);
    s.inFrom(m_strings.getBytes() + from, static_cast<int32_t>(size - from));
}

void StringTbl::strmIn(Stream& s)
{
    uint32_t n;
    s >> n;
    s.require(n);
    const char* bytes = s.getBytes() + s.getPosition();
    if (n > 0 && bytes[n - 1] != '\0')
        throw StreamDamage("string table extension not ending with a zero byte");
    uint32_t at = 0;
    while (at < n) {
        size_t length = std::strlen(bytes + at);
        addString(std::string(bytes + at, length));
        at += static_cast<uint32_t>(length) + 1;
    }
    s.setPosition(s.getPosition() + n);
}

void StringTbl::truncate(uint32_t size)
{
    if (size >= m_strings.getSize())
        return;
    auto first = std::lower_bound(m_starts.begin(), m_starts.end(), size);
    for (auto it = first; it != m_starts.end(); ++it) {
        std::string text = m_strings.getBytes() + *it;
        uint32_t* offset = m_index->find(text);
        if (offset && *offset == *it)
            m_index->remove(text);
    }
    m_starts.erase(first, m_starts.end());
    m_strings.clear(size);
    m_strings.setPosition(size);
}

void StringTbl::setMaster(StringTbl* master)
{
    m_strings.clear(0);
    m_strings.setPosition(0);
    m_starts.clear();
    if (!m_index || m_index->getCount() != 0)
        m_index = std::make_unique<Index>(2048);
    m_master = master;
    m_base = master ? master->getEnd() : 0;
}

void StringTbl::updateMaster()
{
    if (!m_master)
        return;
    uint32_t at = 0;
    const char* bytes = m_strings.getBytes();
    while (at < m_strings.getSize()) {
        size_t length = std::strlen(bytes + at);
        (*m_master)[std::string(bytes + at, length)];
        at += static_cast<uint32_t>(length) + 1;
    }
    setMaster(m_master);
}

}  // namespace tgDMTurbo
