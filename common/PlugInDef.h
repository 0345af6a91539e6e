#pragma once

#include <map>
#include <string>

#include "XmlParser.h"

namespace tgCommon {

// The plug-in description file of a class identifier: "<classId>.plg", found
// in the directories of the plug-in search path or in the install's plug-in
// directory. Its element "plugin" (any letter case) carries the attributes
// "lib" (library base name), "directory" (where the library lies), "treatAs"
// (another class identifier to use instead) and any others, such as
// "daemonStarter", that other services read.
class PlugInDef {
public:
    // Chooses the plug-in file; reads nothing yet.
    explicit PlugInDef(const std::string& classId);

    // Reads the file. Throws tgPlugInError: cPlugInFileNotFound when it cannot
    // be opened, cPlugInFileError on a syntax error or when neither "lib" nor
    // "treatAs" is given.
    void load();

    // Attribute names are case-sensitive; the first value of a name stays.
    bool getAttrValue(const std::string& name, std::string& value) const;
    void setAttrValue(const std::string& name, const std::string& value);
    bool getLibBaseName(std::string& value) const { return getAttrValue("lib", value); }
    bool getLibDir(std::string& value) const { return getAttrValue("directory", value); }
    bool getTreatAs(std::string& value) const { return getAttrValue("treatAs", value); }

    const std::string& getClassId() const { return m_classId; }
    const std::string& getPlugInFile() const { return m_plugInFile; }

    // The first "<dir>/<classId>.plg" that opens, over the directories of the
    // search path in order (empty entries skipped), else the file of that
    // name in the plug-in directory, whether or not it exists.
    static void findPlugInFile(const std::string& classId, std::string& file);

private:
    std::string m_classId;
    std::string m_plugInFile;
    std::map<std::string, std::string> m_attrs;
};

// Reads a plug-in description file into a PlugInDef: the attributes found
// between the start and the end of the plugin element. Errors of the reader
// are thrown; its warnings are ignored.
class PlugInParser : public XmlParser {
public:
    explicit PlugInParser(PlugInDef& def) : m_def(def), m_inPlugIn(false) {}

    void error(ErrorCode code) override;
    void beginOpenTag(const XmlValue& name) override;
    void closeTag(const XmlValue& name) override;
    void attribute(const XmlValue& name, const XmlValue& value) override;

    // Longest attribute name or value taken (a path at most): longer ones are
    // refused with cPlugInFileError before any of them reaches the loader.
    static constexpr int32_t maxAttrLength = 4096;

private:
    PlugInDef& m_def;
    bool m_inPlugIn;
};

}  // namespace tgCommon
