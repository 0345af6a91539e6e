// What the parser of library definition files hands each accepted line to,
// and the path operations of the interpreters: library names in the Unix
// name space, and paths with environment variables ($NAME, ${NAME}), a
// leading "~" or "~user", made absolute against the directory of the file
// in which they stand.
#pragma once

#include <cstddef>

#include "tgString.h"

namespace Tesselgrid_4 {
class tgScalarName;
class tgUnixNS;
}  // namespace Tesselgrid_4

namespace tgNativeLibDefPI {

using Tesselgrid_4::tgScalarName;
using Tesselgrid_4::tgString;

class LibDefFileParser;

class LibDefFileInterpreter {
public:
    // Limits of path evaluation: the input, and the evaluated text with
    // its variables replaced; an evaluation needing more than maxExpansions
    // replacements (a variable whose value refers back to itself) fails.
    static constexpr size_t maxInputLength = 4095;
    static constexpr size_t maxEvaluatedLength = 12287;
    static constexpr unsigned maxExpansions = 256;

    // Each answers nonzero when the line was accepted; a failure of the
    // line itself is thrown and reported by the parser.
    virtual int doDEFINE(LibDefFileParser& parser, const tgString& libName, const tgString& libPath,
                         const tgString& comment) = 0;
    virtual int doASSIGN(LibDefFileParser& parser, const tgString& libName, const tgString& attrName,
                         const tgString& attrValue, const tgString& comment) = 0;
    virtual int doINCLUDE(LibDefFileParser& parser, const tgString& path, const tgString& comment) = 0;
    virtual int doCommentLine(LibDefFileParser& parser, const tgString& text) = 0;
    virtual int doEmptyLine(LibDefFileParser& parser) = 0;
    virtual int doEOF(LibDefFileParser& parser) = 0;
    // Reports one warning.
    virtual void warn(const char* text) = 0;

    // The Unix name space through which library names are read and
    // written.
    static const Tesselgrid_4::tgUnixNS& unixNS();
    static void getLibName(const tgString& text, tgScalarName& name);
    static bool isPathSeparator(char c) { return c == '/'; }
    static bool isRootedPath(const tgString& path) { return path.getData()[0] == '/'; }
    // The path with its variables and leading tilde replaced; false when a
    // variable or home directory is unknown, a reference is malformed, or
    // the limits are exceeded. 3522 for an input longer than
    // maxInputLength.
    static bool evalVarsInPath(const tgString& in, tgString& out);
    // 0 with an absolute path (relative ones taken against the directory
    // of base, not normalised), 1 for an empty input (out = in), 2 when
    // evaluation failed (out empty).
    static int getAbsolutePath(const tgString& in, const tgString& base, tgString& out);

protected:
    ~LibDefFileInterpreter() = default;
};

}  // namespace tgNativeLibDefPI
