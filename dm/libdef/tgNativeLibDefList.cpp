#include "tgNativeLibDefList.h"

#include <algorithm>

#include "LibDefFileInterpreter.h"
#include "LibDefFileLoader.h"
#include "LibDefFileParser.h"
#include "TokenScanner.h"
#include "tgDMAttr.h"
#include "tgDMObserverTypes.h"
#include "tgFile.h"
#include "tgLibDefError.h"
#include "tgLibDefList.h"
#include "tgNativeNS.h"
#include "tgType.h"
#include "tgUnixNS.h"

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgDMAttrArray;
using Tesselgrid_4::tgFile;

bool isLiveList(const tgLibDefList* list)
{
    return list && list->isValid() && list->getTypeNumber() == Tesselgrid_4::tgcLibDefListType;
}

bool isLiveDef(const tgLibDef* def)
{
    return def && def->isValid() && def->getTypeNumber() == Tesselgrid_4::tgcLibDefType;
}

void appendComment(std::string& out, const tgString& comment)
{
    if (comment.isEmpty())
        return;
    out += " ";
    out += TokenScanner::commentChar;
    out += comment.getData();
}

namespace {

// One written line: the words separated by single blanks, the comment
// part, a line feed.
void appendLine(std::string& out, std::initializer_list<const char*> words, const tgString& comment)
{
    bool first = true;
    for (const char* w : words) {
        if (!first)
            out += ' ';
        out += w;
        first = false;
    }
    appendComment(out, comment);
    out += TokenScanner::eol;
}

bool sameName(const tgScalarName& a, const tgScalarName& b)
{
    static const Tesselgrid_4::tgNativeNS ns;
    return ns.isEqual(a, b);
}

}  // namespace

tgNativeLibDefListMem::~tgNativeLibDefListMem() {}

// ---------------------------------------------------------------- definitions

tgNativeLibDef::tgNativeLibDef(tgNativeLibDefList* list, tgLibDef* def, const tgScalarName& name,
                               const tgString& pathText, const tgString& comment)
    : tgNativeLibDefListMem(list, definition), def(def), placeholder(def ? 0 : 1), name(name), pathText(pathText),
      modeNotAssigned(1), mode(Tesselgrid_4::tgcSharedLibMode), defComment(comment)
{
}

tgNativeLibDef::tgNativeLibDef(tgNativeLibDefList* list, tgLibDef* def)
    : tgNativeLibDefListMem(list, definition), def(def), placeholder(0), modeNotAssigned(0),
      mode(Tesselgrid_4::tgcSharedLibMode)
{
    def->getLibName(name);
    def->getLibPath(pathText);
    mode = def->getLibMode();
    takeWritePath();
}

tgString tgNativeLibDef::getNameText() const
{
    tgString text;
    name.get(LibDefFileInterpreter::unixNS(), text);
    return text;
}

tgLibDef* tgNativeLibDef::liveDef() const
{
    if (!isLiveDef(def))
        throw Error(tgcLibDefDefGone, getNameText().getData());
    return def;
}

bool tgNativeLibDef::forwards() const { return !placeholder && getList()->isBeingRead(); }

void tgNativeLibDef::takeWritePath()
{
    tgString path, writePath;
    liveDef()->getLibPath(path);
    def->getLibWritePath(writePath);
    writePathText = writePath == path ? tgString() : writePath;
}

void tgNativeLibDef::setLibWritePath(const tgString& text, const tgString& evaluatedPath, const tgString& comment)
{
    writePathText = text;
    writePathComment = comment;
    if (forwards())
        liveDef()->setLibWritePath(evaluatedPath);
}

void tgNativeLibDef::setLibMode(tgLibMode newMode, const tgString& comment)
{
    modeNotAssigned = 0;
    mode = newMode;
    modeComment = comment;
    if (forwards())
        liveDef()->setLibMode(newMode);
}

void tgNativeLibDef::addLibAttribute(const tgString& attrName, const tgString& value, const tgString& comment)
{
    auto same =
        std::find_if(attrs.begin(), attrs.end(), [&](const tgNativeLibDefAttr& a) { return a.name == attrName; });
    if (same != attrs.end()) {
        same->value = value;
        same->comment = comment;
    } else if (getList()->isBeingRead()) {
        attrs.push_back({attrName, value, comment});
    }
    if (forwards())
        liveDef()->addLibAttribute(attrName, value);
}

void tgNativeLibDef::setLibAttributes(const tgDMAttrArray& libAttrs)
{
    for (tgUInt4 i = 0; i < libAttrs.getNumElements(); i++) {
        while (i < attrs.size() && attrs[i].name != libAttrs[i].name) {
            // The first recorded line bearing the name now at i goes.
            const tgString gone = attrs[i].name;
            auto first =
                std::find_if(attrs.begin(), attrs.end(), [&](const tgNativeLibDefAttr& a) { return a.name == gone; });
            attrs.erase(first);
        }
        if (i >= attrs.size())
            return;
        if (attrs[i].value != libAttrs[i].value)
            attrs[i] = {libAttrs[i].name, libAttrs[i].value, tgString()};
    }
}

void tgNativeLibDef::writeMem(std::string& out) const
{
    const tgString nameText = getNameText();
    const char* n = nameText.getData();
    if (!placeholder)
        appendLine(out, {TokenScanner::strDEFINE, n, pathText.getData()}, defComment);
    if (!writePathText.isEmpty())
        appendLine(out, {TokenScanner::strASSIGN, n, TokenScanner::writePath, writePathText.getData()},
                   writePathComment);
    if (!modeNotAssigned)
        appendLine(out, {TokenScanner::strASSIGN, n, TokenScanner::libMode, mode.getName().getData()}, modeComment);
    if (placeholder) {
        for (const tgNativeLibDefAttr& a : attrs)
            appendLine(out, {TokenScanner::strASSIGN, n, a.name.getData(), a.value.getData()}, a.comment);
        return;
    }
    // The attributes themselves are the library side's; a recorded line at
    // the same place lends its comment.
    tgDMAttrArray libAttrs;
    liveDef()->getLibAttributes(libAttrs);
    for (tgUInt4 i = 0; i < libAttrs.getNumElements(); i++)
        appendLine(out, {TokenScanner::strASSIGN, n, libAttrs[i].name.getData(), libAttrs[i].value.getData()},
                   i < attrs.size() ? attrs[i].comment : tgString());
}

void tgNativeLibDef::writeMem(const tgLibDef* def, std::string& out)
{
    tgScalarName name;
    def->getLibName(name);
    tgString nameText, path, writePath;
    name.get(LibDefFileInterpreter::unixNS(), nameText);
    def->getLibPath(path);
    def->getLibWritePath(writePath);
    const char* n = nameText.getData();
    appendLine(out, {TokenScanner::strDEFINE, n, path.getData()}, tgString());
    if (writePath != path)
        appendLine(out, {TokenScanner::strASSIGN, n, TokenScanner::writePath, writePath.getData()}, tgString());
    appendLine(out, {TokenScanner::strASSIGN, n, TokenScanner::libMode, def->getLibMode().getName().getData()},
               tgString());
    tgDMAttrArray attrs;
    def->getLibAttributes(attrs);
    for (tgUInt4 i = 0; i < attrs.getNumElements(); i++)
        appendLine(out, {TokenScanner::strASSIGN, n, attrs[i].name.getData(), attrs[i].value.getData()}, tgString());
}

bool tgNativeLibDef::operator==(const tgLibDefListMem* mem) const
{
    if (!placeholder)
        return mem == def;
    if (!mem || !mem->isValid() || mem->getTypeNumber() != Tesselgrid_4::tgcLibDefType)
        return false;
    tgScalarName other;
    static_cast<const tgLibDef*>(mem)->getLibName(other);
    return sameName(other, name);
}

// ---------------------------------------------------------------- references and comments

tgNativeLibDefListRef::tgNativeLibDefListRef(tgNativeLibDefList* list, tgLibDefListRef* ref,
                                             const tgString& pathText, const tgString& comment)
    : tgNativeLibDefListMem(list, reference), ref(ref), pathText(pathText), comment(comment)
{
}

void tgNativeLibDefListRef::writeMem(std::string& out) const
{
    appendLine(out, {TokenScanner::strINCLUDE, pathText.getData()}, comment);
}

bool tgNativeLibDefListRef::operator==(const tgLibDefListMem* mem) const
{
    return mem == static_cast<const tgLibDefListMem*>(ref);
}

tgNativeLibDefListComment::tgNativeLibDefListComment(tgNativeLibDefList* list, const tgString& text)
    : tgNativeLibDefListMem(list, commentLine), text(text)
{
}

void tgNativeLibDefListComment::writeMem(std::string& out) const
{
    out += TokenScanner::commentChar;
    out += text.getData();
    out += TokenScanner::eol;
}

// ---------------------------------------------------------------- lists

tgNativeLibDefList::tgNativeLibDefList(const tgString& path, tgLibDefList* list)
    : path(path), libDefList(list), beingRead(0)
{
}

tgNativeLibDefList::~tgNativeLibDefList() {}

std::string tgNativeLibDefList::keyOf(const tgScalarName& name)
{
    tgString text;
    name.get(text);
    return text.getData();
}

void tgNativeLibDefList::indexFirstDef(const tgScalarName& name)
{
    const std::string key = keyOf(name);
    firstDef.erase(key);
    for (const auto& m : members) {
        if (m->getKind() != tgNativeLibDefListMem::definition)
            continue;
        tgNativeLibDef* d = static_cast<tgNativeLibDef*>(m.get());
        if (sameName(d->getName(), name)) {
            firstDef[key] = d;
            return;
        }
    }
}

void tgNativeLibDefList::append(tgNativeLibDefListMem* mem)
{
    members.emplace_back(mem);
    if (mem->getKind() == tgNativeLibDefListMem::definition)
        firstDef.emplace(keyOf(static_cast<tgNativeLibDef*>(mem)->getName()), static_cast<tgNativeLibDef*>(mem));
}

void tgNativeLibDefList::erase(const tgNativeLibDefListMem* mem)
{
    auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.get() == mem; });
    if (it == members.end())
        return;
    std::unique_ptr<tgNativeLibDefListMem> gone = std::move(*it);
    members.erase(it);
    if (gone->getKind() == tgNativeLibDefListMem::definition)
        indexFirstDef(static_cast<tgNativeLibDef*>(gone.get())->getName());
}

void tgNativeLibDefList::clear()
{
    members.clear();
    firstDef.clear();
}

tgNativeLibDefListMem* tgNativeLibDefList::findMirror(const tgLibDefListMem* mem) const
{
    // A placeholder stands for any definition of its name; a member made
    // for the definition itself comes first.
    tgNativeLibDefListMem* byName = nullptr;
    for (const auto& m : members) {
        if (!(*m == mem))
            continue;
        if (m->getKind() == tgNativeLibDefListMem::definition &&
            static_cast<tgNativeLibDef*>(m.get())->isPlaceholder()) {
            if (!byName)
                byName = m.get();
            continue;
        }
        return m.get();
    }
    return byName;
}

tgNativeLibDef* tgNativeLibDefList::findDef(const tgScalarName& name) const
{
    const auto it = firstDef.find(keyOf(name));
    return it == firstDef.end() ? nullptr : it->second;
}

void tgNativeLibDefList::write(std::string& out) const
{
    for (const auto& m : members)
        m->writeMem(out);
}

int tgNativeLibDefList::load(tgNativeLibDefListTbl& table, tgPlugIn::ILibDefAccess* access, int followIncludes,
                             unsigned depth)
{
    tgFile file(path);
    if (!file.exists())
        return 1;
    if (beingRead)
        throw Error(tgcLibDefRecursiveInclude, path.getData());
    try {
        file.open('r');
    } catch (const Tesselgrid_4::tgException&) {
        throw Error(tgcLibDefCannotOpenFile, path.getData());
    }
    struct Reading {
        int& flag;
        explicit Reading(int& flag) : flag(flag) { flag = 1; }
        ~Reading() { flag = 0; }
    } reading(beingRead);
    LibDefFileLoader loader(table, this, access, followIncludes, depth);
    LibDefFileParser parser(file);
    const int result = parser.parse(loader);
    file.close();
    return result;
}

void tgNativeLibDefList::move(const tgLibDefListMem* mem, int kind)
{
    const tgNativeLibDefListMem* mirror = findMirror(mem);
    auto it = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.get() == mirror; });
    if (it == members.end())
        return;
    const size_t from = static_cast<size_t>(it - members.begin());
    std::unique_ptr<tgNativeLibDefListMem> moving = std::move(*it);
    members.erase(it);
    // The first member of the moved one's name may change with the order.
    struct Reindex {
        tgNativeLibDefList& list;
        const tgNativeLibDefListMem* mem;
        ~Reindex()
        {
            if (mem->getKind() == tgNativeLibDefListMem::definition)
                list.indexFirstDef(static_cast<const tgNativeLibDef*>(mem)->getName());
        }
    } reindex{*this, moving.get()};
    switch (kind) {
        case Tesselgrid_4::tgcMoveToLastLibDefListMemModType:
            members.push_back(std::move(moving));
            return;
        case Tesselgrid_4::tgcMoveToFirstLibDefListMemModType:
            members.insert(members.begin(), std::move(moving));
            return;
        default: {
            // Behind the mirror of the library-side member now before mem;
            // comment lines keep their places among the others.
            const tgLibDefListMem* before = nullptr;
            Tesselgrid_4::tgIter<tgLibDefListMem> walk(libDefList->getMembers());
            for (const tgLibDefListMem* m = walk.getNext(); m && m != mem; m = walk.getNext())
                before = m;
            const tgNativeLibDefListMem* anchor = before ? findMirror(before) : nullptr;
            auto at = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.get() == anchor; });
            if (!anchor || at == members.end()) {
                // Nothing changes when the place cannot be found.
                members.insert(members.begin() + static_cast<std::ptrdiff_t>(from), std::move(moving));
                throw Error(tgcLibDefMoveAfterMissing, path.getData());
            }
            members.insert(at + 1, std::move(moving));
        }
    }
}

}  // namespace tgNativeLibDefPI
