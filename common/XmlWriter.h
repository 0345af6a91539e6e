#pragma once

#include <cstdint>
#include <iosfwd>

namespace tgCommon {

// Writes the system's small XML files in one fixed layout: a declaration,
// elements indented by four blanks per level, the first attribute on the
// element's line and every further attribute on a line of its own, aligned
// under the first. Attribute values, content and closing element names are
// escaped.
class XmlWriter {
public:
    // Writes to the caller's stream (not owned); writes nothing yet.
    explicit XmlWriter(std::ofstream& out);
    // Makes and owns a stream that is not yet open.
    XmlWriter();
    // Makes and owns a stream and opens the file (declaration version 1.0).
    explicit XmlWriter(const char* fileName);
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // Opens the file for writing, replacing its contents, and writes the
    // declaration. Throws tgPlugInError (cFail) when the file cannot be opened.
    void open(const char* fileName, const char* version);
    void open(const char* fileName);
    void version(const char* v);
    void indent(unsigned n);
    void beginOpenTag(const char* name);
    void attribute(const char* name, const char* value);
    void endOpenTag();
    void content(const char* text, bool indentFirst);
    void closeTag(const char* name);
    // Closes the file. Throws tgPlugInError (cFail) when anything written
    // since the file was opened, or the closing itself, failed.
    void close();

private:
    void write(const char* text);
    void writeBlanks(unsigned n);

    std::ofstream* m_out;
    uint32_t m_pendingNameLength;
    bool m_firstAttribute;
    uint32_t m_depth;
    uint32_t m_column;
    bool m_attributePerLine;
    bool m_ownsOutput;
};

}  // namespace tgCommon
