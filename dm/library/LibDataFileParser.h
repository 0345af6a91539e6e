// The reader of a library description file (".tglib"): XML with a root
// element "Library" whose "DMSystem" attribute names the storage system and
// whose optional "Name" is read and not used, and an element named after
// the storage system whose attributes are the library's attributes, in
// file order. Element and attribute names are compared without regard to
// letter case. The file is outside input: it is read through the XML
// reader, which keeps every token within the file, and a malformed file is
// a library-management error (3109 cannot open, 3110 syntax).
#pragma once
#include "XmlParser.h"
#include "tgDMAttr.h"

namespace Tesselgrid_4 {

class tgString;

class __attribute__((visibility("default"))) LibDataFileParser : public tgCommon::XmlParser {
public:
    LibDataFileParser();
    ~LibDataFileParser() override;

    // The "Name" and "DMSystem" values read (empty when absent).
    void getNames(const char* path, tgString& name, tgString& dmSystem);
    // The same and the attributes collected (attrs replaced by them).
    void getAttributes(const char* path, tgString& name, tgString& dmSystem, tgDMAttrArray& attrs);

    void error(ErrorCode code) override;
    void beginOpenTag(const tgCommon::XmlValue& tag) override;
    void endOpenTag() override;
    void closeTag(const tgCommon::XmlValue& tag) override;
    void attribute(const tgCommon::XmlValue& name, const tgCommon::XmlValue& value) override;

private:
    enum State { outside = 0, inLibraryTag = 1, inSystemTag = 2 };
    void parseFile(const char* path);

    State state;
    tgCommon::XmlValue libName;
    tgCommon::XmlValue dmSystem;
    tgDMAttrArray attrs;
};

}  // namespace Tesselgrid_4
