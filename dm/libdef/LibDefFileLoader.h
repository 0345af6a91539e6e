// The interpreter the plug-in runs over every definition file it reads:
// each accepted line becomes library-side objects of the file's list
// (definitions, references to included files) and a member of the file's
// mirror that remembers the line as written. INCLUDE statements read the
// included files when asked to, to a bounded depth; warnings reach the
// library through the access object.
#pragma once

#include "LibDefFileInterpreter.h"

namespace tgPlugIn {
class ILibDefAccess;
}

namespace tgNativeLibDefPI {

class tgNativeLibDefList;
class tgNativeLibDefListTbl;

class LibDefFileLoader : public LibDefFileInterpreter {
public:
    // The deepest chain of files reading through INCLUDE statements; an
    // INCLUDE below it is refused as unreadable.
    static constexpr unsigned maxIncludeDepth = 32;

    // depth: the files including this one.
    LibDefFileLoader(tgNativeLibDefListTbl& table, tgNativeLibDefList* list, tgPlugIn::ILibDefAccess* access,
                     int followIncludes, unsigned depth);
    LibDefFileLoader(const LibDefFileLoader&) = delete;
    LibDefFileLoader& operator=(const LibDefFileLoader&) = delete;
    ~LibDefFileLoader() = default;

    int doDEFINE(LibDefFileParser& parser, const tgString& libName, const tgString& libPath,
                 const tgString& comment) override;
    int doASSIGN(LibDefFileParser& parser, const tgString& libName, const tgString& attrName,
                 const tgString& attrValue, const tgString& comment) override;
    int doINCLUDE(LibDefFileParser& parser, const tgString& path, const tgString& comment) override;
    int doCommentLine(LibDefFileParser& parser, const tgString& text) override;
    int doEmptyLine(LibDefFileParser&) override { return 1; }
    int doEOF(LibDefFileParser&) override { return 1; }
    void warn(const char* text) override;

private:
    tgNativeLibDefListTbl& table;
    tgNativeLibDefList* list;
    tgPlugIn::ILibDefAccess* access;
    int followIncludes;
    unsigned depth;
};

}  // namespace tgNativeLibDefPI
