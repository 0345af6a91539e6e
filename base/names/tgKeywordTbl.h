// Reserved-word tables: fixed, read-only hash sets of lower-case words that
// the Verilog, VHDL and Windows file-name name spaces consult to decide when
// an identifier must be escaped or is refused. Each table keeps its words and
// its slot array in static storage, is filled once per process and is only
// looked up afterwards; a look-up tests a key given as pointer and length in
// place, so a name space can test one member of a longer text without
// copying it. Look-ups compare exactly, case included.
#pragma once

#include <cstddef>

#include "tgHashTbl.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgKeywordTbl : public tgHashTbl<const char*, tgSTPHashPolicy> {
public:
    // An empty set of the smallest size, stride 1.
    tgKeywordTbl();
    // Frees nothing: words and slots are static storage.
    ~tgKeywordTbl() override;

    // Slot of the whole NUL-terminated text; the step is the stride.
    void hash(const char* text, tgUInt4& index, tgUInt4& step) const override;
    // The stored word equals the sized key (a tgKeywordTbl::Key) handed over.
    bool compare(const char* entry, const void* sizedKey) const override;
    // The two texts are equal.
    virtual bool compare(const char* entry, const char* text) const;
    // The probe step of the table.
    virtual tgUInt4 getBestStride() const = 0;

    // Fills the table with wordCount words in the given static slot array
    // of slotCount slots (a power of two, more than twice wordCount).
    void initKeywords(const char** words, unsigned wordCount, const char** slotArray, unsigned slotCount);

    // Whether the first length characters of text are one of the words.
    bool isKeyword(const char* text, unsigned length) const;
    // The same for the text with its ASCII letters lowered; maxLength (at
    // most 32) is the length of the longest word, so that a longer text is
    // no word without a look-up (tested here, before any call: most texts
    // are longer).
    bool isKeywordIgnoreCase(const char* text, unsigned length, unsigned maxLength) const
    {
        return length != 0 && length <= maxLength && isLoweredKeyword(text, length);
    }

    // Copies the words of table T, in table order, into names (one string
    // per word); returns true, so that a unit can do it as it is loaded.
    template <class T, class String, size_t N>
    static bool copyWords(String (&names)[N])
    {
        static_assert(N == T::wordCount, "one string per word");
        const char* const* words = T::getWords();
        for (unsigned i = 0; i < T::wordCount; ++i) {
            names[i] = words[i];
        }
        return true;
    }

    // The process-wide table of class T for a name space whose class
    // pointer is slot: built on the first call, under the guard of a local
    // static's initialisation, and kept until exit. A slot set beforehand
    // (a table put in place by the caller) is left alone.
    template <class T>
    static void install(const tgKeywordTbl*& slot)
    {
        static const bool done = [&slot] {
            static T words;
            if (!slot) {
                slot = &words;
            }
            return true;
        }();
        (void)done;
    }

    // The keyword hash of the first length characters of text.
    static tgUInt4 keywordHash(const char* text, tgUInt4 length);

    // A sized key: the first length characters at text.
    struct Key {
        const char* text;
        tgUInt4 length;
    };

private:
    // isKeyword of the text lowered; length from 1 to 32.
    bool isLoweredKeyword(const char* text, unsigned length) const;

    tgUInt4 stride;
    bool staticSlots;
};

// The Verilog reserved words.
class tgVerilogKeywordTbl : public tgKeywordTbl {
public:
    static constexpr unsigned wordCount = 111;
    static constexpr unsigned slotCount = 1024;
    // The words in table order.
    static const char* const* getWords();

    tgVerilogKeywordTbl();
    ~tgVerilogKeywordTbl() override;
    tgUInt4 getBestStride() const override;
};

// The VHDL reserved words.
class tgVhdlKeywordTbl : public tgKeywordTbl {
public:
    static constexpr unsigned wordCount = 97;
    static constexpr unsigned slotCount = 1024;
    static const char* const* getWords();

    tgVhdlKeywordTbl();
    ~tgVhdlKeywordTbl() override;
    tgUInt4 getBestStride() const override;
};

// The reserved Windows device names.
class tgWinKeywordTbl : public tgKeywordTbl {
public:
    static constexpr unsigned wordCount = 24;
    static constexpr unsigned slotCount = 256;
    static const char* const* getWords();

    tgWinKeywordTbl();
    ~tgWinKeywordTbl() override;
    tgUInt4 getBestStride() const override;
};

}  // namespace Tesselgrid_4
