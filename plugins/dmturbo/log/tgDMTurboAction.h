// One recorded change of a library: an operation letter, a layout byte and up
// to five 32-bit words. The layout's bits 0-1 give the number of container
// names (0 library, 1 cell, 2 view, 3 cell view); 0x10 marks a file
// description, 0x08 a primary file, 0x04 a leader. Names are identifiers of a
// string table; the data-file number of an add is a plain number.
#pragma once
#include <cstdint>

namespace tgCommon {
class ProcInfo;
}
namespace tgPlugIn {
class IDMFile;
}

namespace tgDMTurbo {

class StringTbl;
struct ObjectNames;

enum ActionLayout : uint8_t {
    cLayoutKindMask = 0x03,
    cLayoutLeader = 0x04,
    cLayoutPrimary = 0x08,
    cLayoutFile = 0x10
};

class Action {
public:
    static constexpr unsigned cMaxWords = 5;
    static constexpr uint32_t cNoNumber = 0xFFFFFFFF;

    // A file action: 'a' (add; number is the data-file number), 'r'
    // (remove), 'l' (the file's leader as it now stands), 'g' and 'c' (the
    // process takes or releases a cache of the file). Names are interned
    // with the table's operator[].
    Action(tgPlugIn::IDMFile* file, char operation, StringTbl& strings, uint32_t number,
           const tgCommon::ProcInfo* process);
    // An add or remove of a cell, view or cell view (layout 1, 2 or 3).
    Action(char operation, const ObjectNames& object, StringTbl& strings);
    Action(char operation, uint8_t layout, const uint32_t* words);

    // Words used by a record of this operation and layout.
    static unsigned getNumStr(char operation, uint8_t layout);
    // Whether word i of such a record is a plain number rather than a string
    // identifier (the data-file number of a file add).
    static bool isNumberWord(char operation, uint8_t layout, unsigned i);

    char getOperation() const { return m_operation; }
    uint8_t getLayout() const { return m_layout; }
    const uint32_t* getWords() const { return m_words; }
    unsigned getNumWords() const { return getNumStr(m_operation, m_layout); }

private:
    char m_operation;
    uint8_t m_layout;
    uint32_t m_words[cMaxWords];
};

}  // namespace tgDMTurbo
