#include "tgDMTurboMsgKinds.h"

#include "tgDMTurboStream.h"

namespace tgDMTurbo {

namespace {

using F = Field;

// clang-format off
constexpr MsgKind msgKinds[] = {
    // id                   name                   request  request fields                              reply fields
    {cError,              "cError",              false, {F::End},                                     {F::U32, F::Str, F::End}},
    {cInvalidOpCode,      "cInvalidOpCode",      false, {F::End},                                     {F::End}},
    {cPing,               "cPing",               true,  {F::End},                                     {F::Str, F::U32, F::End}},
    {cGetServerVersion,   "cGetServerVersion",   true,  {F::End},                                     {F::Char, F::Char, F::Char, F::End}},
    {cServeLib,           "cServeLib",           true,  {F::Str, F::U64, F::End},                     {F::U32, F::End}},
    {cLibOpen,            "cLibOpen",            true,  {F::Str, F::Str, F::End},                     {F::U32, F::End}},
    {cLibCreate,          "cLibCreate",          true,  {F::Str, F::Str, F::U32, F::End},             {F::U32, F::End}},
    {cLibClose,           "cLibClose",           true,  {F::U32, F::End},                             {F::End}},
    {cLibExclusiveAccess, "cLibExclusiveAccess", true,  {F::U32, F::End},                             {F::Char, F::End}},
    {cNumLibs,            "cNumLibs",            true,  {F::End},                                     {F::U32, F::End}},
    {cStop,               "cStop",               true,  {F::End},                                     {F::End}},
    {cGetAccess,          "cGetAccess",          true,  {F::U32, F::U32, F::U32, F::End},             {F::AccessReply, F::End}},
    {cSendData,           "cSendData",           true,  {F::U32, F::StrExt, F::LogChunk, F::End},     {F::U32, F::End}},
    {cSendLog,            "cSendLog",            false, {F::End},                                     {F::End}},
    {cReleaseAccess,      "cReleaseAccess",      true,  {F::U32, F::End},                             {F::End}},
    {cTry,                "cTry",                false, {F::End},                                     {F::End}},
    {cLockObj,            "cLockObj",            true,  {F::U32, F::Object, F::End},                  {F::U32, F::End}},
    {cUnlockObj,          "cUnlockObj",          true,  {F::U32, F::Object, F::End},                  {F::End}},
    {cGetLockStatus,      "cGetLockStatus",      true,  {F::U32, F::Object, F::End},                  {F::U32, F::End}},
};
// clang-format on

constexpr unsigned cKindCount = sizeof(msgKinds) / sizeof(msgKinds[0]);

constexpr bool kindsInOrder()
{
    for (unsigned i = 1; i < cKindCount; ++i)
        if (msgKinds[i - 1].id >= msgKinds[i].id)
            return false;
    return true;
}
static_assert(kindsInOrder(), "message kinds must be listed in identifier order");

constexpr bool listsClosed()
{
    for (const MsgKind& k : msgKinds) {
        bool requestClosed = false, replyClosed = false;
        for (unsigned i = 0; i <= cMaxFields; ++i) {
            requestClosed = requestClosed || k.requestFields[i] == F::End;
            replyClosed = replyClosed || k.replyFields[i] == F::End;
        }
        if (!requestClosed || !replyClosed)
            return false;
    }
    return true;
}
static_assert(listsClosed(), "every field list ends with Field::End");

}  // namespace

const MsgKind* findMsgKind(uint32_t id)
{
    unsigned lo = 0, hi = cKindCount;
    while (lo < hi) {
        unsigned mid = (lo + hi) / 2;
        if (msgKinds[mid].id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < cKindCount && msgKinds[lo].id == id ? &msgKinds[lo] : nullptr;
}

const MsgKind* getMsgKinds(unsigned& count)
{
    count = cKindCount;
    return msgKinds;
}

const char* MsgName::get(uint32_t id)
{
    const MsgKind* kind = findMsgKind(id);
    return kind ? kind->name : nullptr;
}

void decodeObject(Stream& s, std::vector<uint32_t>& words)
{
    words.clear();
    uint32_t tag;
    s >> tag;
    words.push_back(tag);
    if (tag == cTagFile) {
        uint32_t name;
        s >> name >> tag;
        words.push_back(name);
        words.push_back(tag);
    }
    unsigned names;
    switch (tag) {
    case cTagLib:
        names = 0;
        break;
    case cTagCell:
        names = 1;
        break;
    case cTagView:
        names = 2;
        break;
    case cTagCellView:
        names = 3;
        break;
    default:
        throw StreamDamage("unknown object tag");
    }
    for (unsigned i = 0; i < names; ++i) {
        uint32_t id;
        s >> id;
        words.push_back(id);
    }
}

void decodeFields(Stream& s, const Field* fields, DecodedFields& out)
{
    for (; *fields != Field::End; ++fields) {
        switch (*fields) {
        case Field::Char: {
            char c;
            s >> c;
            out.chars.push_back(c);
            break;
        }
        case Field::U32: {
            uint32_t v;
            s >> v;
            out.u32s.push_back(v);
            break;
        }
        case Field::U64: {
            int64_t v;
            s >> v;
            out.u64s.push_back(v);
            break;
        }
        case Field::Str: {
            std::string v;
            s >> v;
            out.strs.push_back(std::move(v));
            break;
        }
        case Field::StrExt: {
            DecodedFields::Span span;
            s >> span.size;
            span.offset = s.getPosition();
            s.require(span.size);
            if (span.size > 0 && s.getBytes()[span.offset + span.size - 1] != '\0')
                throw StreamDamage("string table extension not ending with a zero byte");
            s.setPosition(span.offset + span.size);
            out.strExts.push_back(span);
            break;
        }
        case Field::LogChunk: {
            DecodedFields::Span span;
            s >> span.count >> span.size;
            span.offset = s.getPosition();
            s.require(span.size);
            s.setPosition(span.offset + span.size);
            out.logChunks.push_back(span);
            break;
        }
        case Field::Object: {
            std::vector<uint32_t> words;
            decodeObject(s, words);
            out.objects.push_back(std::move(words));
            break;
        }
        case Field::AccessReply:
        case Field::End:
            throw StreamDamage("field kind without a generic decoder");
        }
    }
    if (s.remaining() != 0)
        throw StreamDamage("bytes after the last field");
}

}  // namespace tgDMTurbo
