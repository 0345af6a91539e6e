// The string table through which names cross the wire. A string's
// identifier is its byte offset in one string space that a table shares with
// its master chain: a table placed on a master starts where the master's
// identifiers end, so the identifiers of a table and its masters never
// overlap. Client and server extend their tables in the same order, so an
// identifier means the same string at both ends.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HashTable.h"
#include "tgDMTurboStream.h"

namespace tgDMTurbo {

class StringTbl {
public:
    static constexpr uint32_t cNoString = 0xFFFFFFFF;

    explicit StringTbl(StringTbl* master = nullptr);
    StringTbl(const StringTbl&) = delete;
    StringTbl& operator=(const StringTbl&) = delete;

    // The identifier of the string in this table or its master chain, else
    // cNoString.
    uint32_t findKey(const std::string& s) const;
    // findKey, adding the string to this table when no table holds it.
    uint32_t operator[](const std::string& s);
    // Appends the string even when present (the index keeps the first).
    uint32_t addString(const std::string& s);

    // The text of an identifier of this table or its master chain. An
    // identifier that starts no string raises StreamDamage.
    std::string operator[](uint32_t id) const;
    const char* cStrAt(uint32_t id) const;
    bool isValidId(uint32_t id) const;

    // Writes u32 (size - from) and this table's bytes from offset from.
    void strmOut(Stream& s, uint32_t from) const;
    // Reads a u32 byte count and that many bytes of zero-terminated strings,
    // appending each (duplicates too, so that every string keeps the
    // identifier it has at the sender). A count the stream cannot hold, or
    // bytes not ending with a zero byte, raise StreamDamage before anything
    // is added.
    void strmIn(Stream& s);

    // Drops the strings from offset size on (size must be a string start or
    // the table's size): undoes additions that turned out to be unwanted.
    void truncate(uint32_t size);

    // Drops this table's strings and takes master (which may be null); the
    // first identifier follows the master's last.
    void setMaster(StringTbl* master);
    // Moves this table's strings into the master (each keeps its identifier
    // when none of them is in the master chain) and empties this table.
    void updateMaster();

    uint32_t getBase() const { return m_base; }
    // Bytes of this table's own strings.
    uint32_t getSize() const { return m_strings.getSize(); }
    // The identifier after this table's last string.
    uint32_t getEnd() const { return m_base + m_strings.getSize(); }
    StringTbl* getMaster() const { return m_master; }
    const Stream& getStrings() const { return m_strings; }

private:
    typedef tgCommon::HashMap<std::string, uint32_t> Index;

    uint32_t m_base;
    std::unique_ptr<Index> m_index;
    Stream m_strings;
    // Offsets at which this table's strings start, ascending.
    std::vector<uint32_t> m_starts;
    StringTbl* m_master;
};

}  // namespace tgDMTurbo
