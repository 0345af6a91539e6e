#include "tgHdlNS.h"

#include <cstring>

#include "tgException.h"
#include "tgName.h"
#include "tgNameScan.h"
#include "tgString.h"

namespace Tesselgrid_4 {

using S = tgNameScan;

tgHdlNS::tgHdlNS(char hierDelim, char openBus, char closeBus, const char* upWord, const char* downWord,
                 bool spaceEndsEscape)
    : tgHierNS(hierDelim), hexChar('#'), openBus(openBus), closeBus(closeBus), escapeChar('\\'), upWord(upWord),
      downWord(downWord), spaceEndsEscape(spaceEndsEscape)
{
}

tgHdlNS::~tgHdlNS() {}

bool tgHdlNS::isEqual(const tgVectorName& a, const tgVectorName& b) const
{
    return isEqualUnitStep(a, b);
}

void tgHdlNS::escapeStr(tgString& out, unsigned start, unsigned& pos) const
{
    putChar(out, pos, ' ');  // room for one more character, terminated
    char* buf = out.getBuffer();
    std::memmove(buf + start + 1, buf + start, pos - 1 - start);
    buf[start] = escapeChar;
}

// ---------------------------------------------------------------------------
// Names

void tgHdlNS::splitMembers(const char* text, size_t length, tgNameBase& name) const
{
    const char* end = text + length;
    const char* start = text;
    for (const char* p = text; p < end; ++p) {
        if (*p == escapeChar) {
            // An escaped identifier may hold the delimiter; it runs to its
            // first white space (Verilog) or to the closing escape character
            // (VHDL). Without its end, the rest of the text is one member.
            const char* close = p + 1;
            if (spaceEndsEscape) {
                while (close < end && !S::isSpace(*close)) {
                    ++close;
                }
            } else {
                const void* found = std::memchr(close, escapeChar, static_cast<size_t>(end - close));
                close = found ? static_cast<const char*>(found) : end;
            }
            if (close >= end) {
                break;
            }
            p = close;
        } else if (*p == hierDelim) {
            name.append(*this, start, static_cast<unsigned>(p - start), 0);
            start = p + 1;
        }
    }
    name.append(*this, start, static_cast<unsigned>(end - start), 0);
}

void tgHdlNS::getInternalScalar(const char* text, tgScalarName& name) const
{
    splitMembers(text, std::strlen(text), name);
}

void tgHdlNS::getInternalVBit(const char* text, tgVectorBitName& name, int baseOnly) const
{
    if (baseOnly) {
        splitMembers(text, std::strlen(text), name);
        return;
    }
    unsigned index = 0;
    size_t baseLength = 0;
    if (!S::readTrailingIndex(*this, text, openBus, closeBus, index, baseLength)) {
        throw tgError(tgcInvalidBusSyntax, text);
    }
    splitMembers(text, baseLength, name);
    setIndex(name, index);
}

// ---------------------------------------------------------------------------
// Printing

void tgHdlNS::putIndex(tgString& out, unsigned& pos, unsigned start, unsigned stop) const
{
    putChar(out, pos, openBus);
    writeInt(out, pos, static_cast<int>(start));
    if (stop != start) {
        putText(out, pos, stop > start ? upWord : downWord);
        writeInt(out, pos, static_cast<int>(stop));
    }
    putChar(out, pos, closeBus);
}

void tgHdlNS::getVectorBitName(const tgNameMem* members, unsigned count, unsigned index, tgString& out,
                               unsigned& pos) const
{
    if (!count) {
        return;
    }
    S::putMembers(*this, members, count, hierDelim, out, pos);
    putIndex(out, pos, index, index);
}

void tgHdlNS::getVectorMember(const tgNameMem& member, unsigned start, unsigned stop, unsigned step,
                              tgString& out, unsigned& pos) const
{
    if (step != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    getMember(member.getText(), member.getCaseFlag(), out, pos, 0);
    putIndex(out, pos, start, stop);
}

void tgHdlNS::getVectorName(const tgVectorName& name, tgString& out, unsigned& pos) const
{
    if (name.getStep() != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    unsigned count = name.getNumMembers();
    if (!count) {
        return;
    }
    S::putMembers(*this, name.getMembers(), count - 1, hierDelim, out, pos);
    if (count > 1) {
        putChar(out, pos, hierDelim);
    }
    getVectorMember(name[count - 1], name.getStart(), name.getStop(), 1, out, pos);
}

void tgHdlNS::get(const unsigned char* record, tgString& out, unsigned& pos) const
{
    tgNameRecordName simple;
    if (!tgNameRecord::readSingle(record, simple)) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorKind && simple.getStep() != 1) {
        throw tgError(tgcStepNameInvalid);
    }
    S::putMembers(*this, simple, hierDelim, out, pos);
    if (!simple.getNumMembers()) {
        return;
    }
    if (simple.getKind() == tgNameRecordName::vectorBitKind || simple.getKind() == tgNameRecordName::vectorKind) {
        putIndex(out, pos, simple.getStart(), simple.getStop());
    }
}

}  // namespace Tesselgrid_4
