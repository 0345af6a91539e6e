#include "LibDataFileParser.h"

#include "tgDMError.h"
#include "tgLibData.h"
#include "tgString.h"

namespace Tesselgrid_4 {

LibDataFileParser::LibDataFileParser() : state(outside) {}

LibDataFileParser::~LibDataFileParser() {}

void LibDataFileParser::parseFile(const char* path)
{
    state = outside;
    libName = "";
    dmSystem = "";
    attrs.setNumElements(0);
    parse(path);
}

void LibDataFileParser::getNames(const char* path, tgString& name, tgString& system)
{
    parseFile(path);
    name = libName.str() ? libName.str() : "";
    system = dmSystem.str() ? dmSystem.str() : "";
}

void LibDataFileParser::getAttributes(const char* path, tgString& name, tgString& system, tgDMAttrArray& out)
{
    getNames(path, name, system);
    out = attrs;
}

void LibDataFileParser::error(ErrorCode code)
{
    if (code == cOpenError)
        throw tgDMError(tgcCannotOpenLibDataFile);
    throw tgDMError(tgcLibDataFileSyntax);
}

void LibDataFileParser::beginOpenTag(const tgCommon::XmlValue& tag)
{
    if (tag == tgLibData::libraryKeyWord) {
        state = inLibraryTag;
        dmSystem = "";
    } else if (dmSystem.length() > 0 && tag == dmSystem) {
        state = inSystemTag;
    }
}

void LibDataFileParser::endOpenTag() { state = outside; }

void LibDataFileParser::closeTag(const tgCommon::XmlValue&) { state = outside; }

void LibDataFileParser::attribute(const tgCommon::XmlValue& name, const tgCommon::XmlValue& value)
{
    const char* text = value.str() ? value.str() : "";
    if (state == inLibraryTag) {
        if (name == tgLibData::nameAttrKeyWord)
            libName = text;
        else if (name == tgLibData::dmSystemKeyWord)
            dmSystem = text;
    } else if (state == inSystemTag) {
        attrs.append(tgString(name.str() ? name.str() : ""), tgString(text));
    }
}

}  // namespace Tesselgrid_4
