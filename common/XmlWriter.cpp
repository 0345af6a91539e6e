#include "XmlWriter.h"

#include <cstring>
#include <fstream>
#include <string>

#include "XmlEscape.h"
#include "tgPlugInError.h"

namespace tgCommon {

XmlWriter::XmlWriter(std::ofstream& out)
    : m_out(&out), m_pendingNameLength(0), m_firstAttribute(false), m_depth(0), m_column(0),
      m_attributePerLine(true), m_ownsOutput(false)
{
}

XmlWriter::XmlWriter()
    : m_out(new std::ofstream), m_pendingNameLength(0), m_firstAttribute(false), m_depth(0),
      m_column(0), m_attributePerLine(true), m_ownsOutput(true)
{
}

// When open() throws, the completed delegated construction makes the
// destructor run and free the stream.
XmlWriter::XmlWriter(const char* fileName) : XmlWriter()
{
    open(fileName);
}

XmlWriter::~XmlWriter()
{
    try {
        close();
    } catch (const tgPlugInError&) {
        // A destructor cannot report; callers that care call close() first.
    }
    if (m_ownsOutput)
        delete m_out;
}

void XmlWriter::open(const char* fileName, const char* v)
{
    m_out->open(fileName, std::ios::out | std::ios::trunc);
    if (!m_out->is_open()) {
        m_out->clear();
        std::string msg = "Error opening XML output file '";
        msg += fileName;
        msg += "'.";
        throw tgPlugInError(IBase::cFail, msg.c_str());
    }
    version(v);
}

void XmlWriter::open(const char* fileName)
{
    open(fileName, "1.0");
}

void XmlWriter::write(const char* text)
{
    *m_out << text;
    const char* lf = std::strrchr(text, '\n');
    if (lf)
        m_column = static_cast<uint32_t>(std::strlen(lf + 1));
    else
        m_column += static_cast<uint32_t>(std::strlen(text));
}

void XmlWriter::writeBlanks(unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        *m_out << ' ';
    m_column += n;
}

void XmlWriter::version(const char* v)
{
    *m_out << "<?xml version=\"";
    if (v)
        *m_out << v;
    else
        m_out->setstate(std::ios::failbit);
    *m_out << "\"?>\n\n";
    m_column = 0;
}

void XmlWriter::indent(unsigned n)
{
    writeBlanks(4 * n);
}

void XmlWriter::beginOpenTag(const char* name)
{
    indent(m_depth);
    write("<");
    write(name);
    m_pendingNameLength = static_cast<uint32_t>(std::strlen(name));
    m_firstAttribute = true;
    ++m_depth;
}

void XmlWriter::attribute(const char* name, const char* value)
{
    if (m_firstAttribute || !m_attributePerLine) {
        write(" ");
    } else {
        write("\n");
        indent(m_depth - 1);
        writeBlanks(2 + m_pendingNameLength);
    }
    write(name);
    write("=\"");
    write(XmlEscapeEncode(value).str());
    write("\"");
    m_firstAttribute = false;
}

void XmlWriter::endOpenTag()
{
    if (m_pendingNameLength == 0)
        return;
    write(">\n");
    m_pendingNameLength = 0;
}

void XmlWriter::content(const char* text, bool indentFirst)
{
    if (indentFirst)
        indent(m_depth);
    write(XmlEscapeEncode(text).str());
    m_pendingNameLength = 0;
}

void XmlWriter::closeTag(const char* name)
{
    if (m_depth > 0)
        --m_depth;
    if (m_pendingNameLength != 0) {
        write("/>\n");
        m_pendingNameLength = 0;
    } else {
        indent(m_depth);
        write("</");
        write(XmlEscapeEncode(name).str());
        write(">\n");
    }
    m_column = 0;
}

void XmlWriter::close()
{
    if (!m_out->is_open())
        return;
    m_out->close();
    if (m_out->fail()) {
        m_out->clear();
        throw tgPlugInError(IBase::cFail, "Error writing XML output file.");
    }
}

}  // namespace tgCommon
