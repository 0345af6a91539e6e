#include "LibDefFileLoader.h"

#include "ILibDef.h"
#include "LibDefFileParser.h"
#include "TokenScanner.h"
#include "tgDMEnums.h"
#include "tgFile.h"
#include "tgLibDefError.h"
#include "tgLibDefList.h"
#include "tgName.h"
#include "tgNativeLibDefList.h"
#include "tgNativeLibDefListTbl.h"

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgLibDef;
using Tesselgrid_4::tgLibDefListRef;

namespace {

// The absolute form of a path of the file being read: emptyId for an empty
// path, variableId (naming the path as written) when it cannot be
// evaluated.
tgString absoluteOf(const tgString& path, const LibDefFileParser& parser, tgUInt4 emptyId, tgUInt4 variableId)
{
    tgString absolute;
    switch (LibDefFileInterpreter::getAbsolutePath(path, parser.getFullName(), absolute)) {
        case 1:
            throw Error(emptyId);
        case 2:
            throw Error(variableId, path.getData());
        default:
            return absolute;
    }
}

}  // namespace

LibDefFileLoader::LibDefFileLoader(tgNativeLibDefListTbl& table, tgNativeLibDefList* list,
                                   tgPlugIn::ILibDefAccess* access, int followIncludes, unsigned depth)
    : table(table), list(list), access(access), followIncludes(followIncludes), depth(depth)
{
}

int LibDefFileLoader::doDEFINE(LibDefFileParser& parser, const tgString& libName, const tgString& libPath,
                               const tgString& comment)
{
    tgScalarName name;
    getLibName(libName, name);
    const tgString absolute = absoluteOf(libPath, parser, tgcLibDefNoLibPath, tgcLibDefLibPathVariable);
    tgLibDef* def = tgLibDef::create(list->getLibDefList(), name, absolute, tgString(),
                                     tgLibMode(Tesselgrid_4::tgcSharedLibMode), nullptr, nullptr);
    // A placeholder of earlier ASSIGN lines gives way to the definition.
    if (tgNativeLibDef* placeholder = list->findDef(name); placeholder && placeholder->isPlaceholder())
        list->erase(placeholder);
    list->append(new tgNativeLibDef(list, def, name, libPath, comment));
    return 1;
}

int LibDefFileLoader::doASSIGN(LibDefFileParser& parser, const tgString& libName, const tgString& attrName,
                               const tgString& attrValue, const tgString& comment)
{
    tgScalarName name;
    getLibName(libName, name);
    tgNativeLibDef* def = list->findDef(name);
    if (!def) {
        const Error undefined(tgcLibDefUndefinedLib, libName.getData(), TokenScanner::strASSIGN);
        parser.doError(undefined.getMsgId(), undefined.getMsg());
        def = new tgNativeLibDef(list, nullptr, name, tgString(), tgString());
        list->append(def);
    }
    if (attrName == TokenScanner::writePath) {
        def->setLibWritePath(attrValue,
                             absoluteOf(attrValue, parser, tgcLibDefNoLibPath, tgcLibDefWritePathVariable), comment);
    } else if (attrName == TokenScanner::libMode) {
        def->setLibMode(tgLibMode(attrValue), comment);
    } else {
        def->addLibAttribute(attrName, attrValue, comment);
    }
    return 1;
}

int LibDefFileLoader::doINCLUDE(LibDefFileParser& parser, const tgString& path, const tgString& comment)
{
    const tgString absolute = absoluteOf(path, parser, tgcLibDefNoIncludePath, tgcLibDefIncludePathVariable);
    tgLibDefListRef* ref = tgLibDefListRef::create(list->getLibDefList(), absolute, nullptr);
    tgNativeLibDefListRef* mirror = new tgNativeLibDefListRef(list, ref, path, comment);
    list->append(mirror);
    if (!followIncludes)
        return 1;
    Tesselgrid_4::tgFile file(absolute);
    const bool beingRead = table.isBeingRead(absolute);
    if (beingRead || !file.exists() || !file.isReadable() || depth + 1 >= maxIncludeDepth) {
        // The INCLUDE line leaves the list.
        list->erase(mirror);
        ref->destroy();
        if (beingRead)
            throw Error(tgcLibDefRecursiveInclude, absolute.getData());
        throw Error(tgcLibDefCannotReadInclude, absolute.getData());
    }
    return table.load(absolute, access, followIncludes, depth + 1) ? 1 : 0;
}

int LibDefFileLoader::doCommentLine(LibDefFileParser&, const tgString& text)
{
    list->append(new tgNativeLibDefListComment(list, text));
    return 1;
}

void LibDefFileLoader::warn(const char* text)
{
    if (access)
        access->warn(list->getLibDefList(), tgString(text));
}

}  // namespace tgNativeLibDefPI
