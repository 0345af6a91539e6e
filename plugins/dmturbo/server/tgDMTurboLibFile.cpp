#include "tgDMTurboLibFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "XmlParser.h"
#include "tgDMTurboDB.h"
#include "tgDMTurboReplaceFile.h"
#include "tgDMTurboStringTbl.h"
#include "tgDMTurboTextCodec.h"

namespace tgDMTurbo {

bool LibFile::s_sync = true;

namespace {

bool isSafe(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_-.+:/[]()@,=", c) != nullptr;
}

class Writer {
public:
    Writer(const StringTbl& strings) : m_strings(strings) {}

    std::string text;

    void open(unsigned depth, const char* element)
    {
        text.append(4 * depth, ' ');
        text += '<';
        text += element;
    }
    void attr(const char* name, const std::string& value)
    {
        text += ' ';
        text += name;
        text += "=\"";
        text += value;
        text += '"';
    }
    void nameAttr(const char* name, uint32_t id) { attr(name, LibFile::encodeName(m_strings[id])); }
    void end(bool empty) { text += empty ? "/>\n" : ">\n"; }
    void close(unsigned depth, const char* element)
    {
        text.append(4 * depth, ' ');
        text += "</";
        text += element;
        text += ">\n";
    }

    void files(unsigned depth, const DBObject& object)
    {
        for (const auto& entry : object.getFiles()) {
            const DBFile& file = *entry.second;
            open(depth, "File");
            nameAttr("Name", file.getName());
            attr("Number", std::to_string(file.getNumber()));
            if (file.isPrimary())
                attr("Primary", "1");
            end(!file.hasFiles());
            if (file.hasFiles()) {
                files(depth + 1, file);
                close(depth, "File");
            }
        }
    }

private:
    const StringTbl& m_strings;
};

// Builds the model from the parser's events. Any element, attribute or
// nesting that the format does not have marks the file as damaged.
class Reader : public tgCommon::XmlParser {
public:
    Reader(DBLib& lib, StringTbl& strings, LibFileData& data) : m_lib(lib), m_strings(strings), m_data(data) {}

    bool ok() const { return !m_failed && m_sawRoot && m_stack.empty(); }

    void error(ErrorCode) override { m_failed = true; }
    void warning(ErrorCode) override { m_failed = true; }

    void beginOpenTag(const tgCommon::XmlValue& name) override
    {
        m_pending = name.str();
        m_attrs.clear();
    }
    void attribute(const tgCommon::XmlValue& name, const tgCommon::XmlValue& value) override
    {
        m_attrs.emplace_back(name.str(), value.str());
    }
    void endOpenTag() override
    {
        if (m_failed)
            return;
        if (m_pending.empty()) {
            m_failed = true;
            return;
        }
        Frame frame{m_pending, nullptr};
        m_failed = !makeElement(frame);
        m_stack.push_back(frame);
        m_pending.clear();
    }
    void closeTag(const tgCommon::XmlValue& name) override
    {
        if (m_stack.empty() || m_stack.back().element != name.str()) {
            m_failed = true;
            return;
        }
        m_stack.pop_back();
    }

private:
    struct Frame {
        std::string element;
        DBObject* object;
    };

    const std::string* find(const char* name) const
    {
        for (const auto& a : m_attrs)
            if (a.first == name)
                return &a.second;
        return nullptr;
    }
    bool nameOf(const char* attr, uint32_t& id)
    {
        const std::string* text = find(attr);
        std::string name;
        if (!text || !LibFile::decodeName(text->c_str(), name))
            return false;
        id = m_strings[name];
        return true;
    }
    bool numberOf(const char* attr, uint32_t& value) const
    {
        const std::string* text = find(attr);
        if (!text || text->empty() || text->size() > 10)
            return false;
        uint64_t v = 0;
        for (char c : *text) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + static_cast<uint64_t>(c - '0');
        }
        if (v > 0xFFFFFFFFull)
            return false;
        value = static_cast<uint32_t>(v);
        return true;
    }

    bool makeElement(Frame& frame)
    {
        DBObject* parent = m_stack.empty() ? nullptr : m_stack.back().object;
        const std::string parentElement = m_stack.empty() ? "" : m_stack.back().element;
        const std::string& e = frame.element;
        if (e == "TurboLibrary") {
            uint32_t version;
            if (!m_stack.empty() || m_sawRoot || !numberOf("Version", version) || version != LibFile::cVersion ||
                !numberOf("MaxFilesPerDataDir", m_data.maxFilesPerDataDir) || m_data.maxFilesPerDataDir == 0 ||
                !numberOf("NextFileNum", m_data.nextFileNum) || !find("Name") ||
                !LibFile::decodeName(find("Name")->c_str(), m_data.name))
                return false;
            m_sawRoot = true;
            frame.object = &m_lib;
            return true;
        }
        if (!parent)
            return false;
        if (e == "File") {
            uint32_t name, number;
            if (!nameOf("Name", name) || !numberOf("Number", number))
                return false;
            // Followers are one level deep, never followers of followers.
            if (parent->isFile() && static_cast<DBFile*>(parent)->getLeader())
                return false;
            if (parent->findFile(name))
                return false;
            DBFile* file = parent->addFile(name, number);
            if (!file)
                return false;
            if (const std::string* primary = find("Primary")) {
                if (*primary != "1")
                    return false;
                if (parent->isCellView())
                    static_cast<DBCellView*>(parent)->setPrimaryFile(name);
                else
                    file->setPrimary(true);
            }
            frame.object = file;
            return true;
        }
        if (e == "View" && parentElement == "TurboLibrary") {
            uint32_t name, type;
            if (!nameOf("Name", name) || !nameOf("Type", type))
                return false;
            frame.object = m_lib.addView(name, type);
            return true;
        }
        if (e == "Cell" && parentElement == "TurboLibrary") {
            uint32_t name;
            if (!nameOf("Name", name))
                return false;
            frame.object = m_lib.addCell(name);
            return true;
        }
        if (e == "CellView" && parentElement == "Cell") {
            uint32_t view, type;
            if (!nameOf("View", view) || !nameOf("Type", type))
                return false;
            DBCell* cell = static_cast<DBCell*>(parent);
            DBView* dbView = m_lib.addView(view, type);
            if (cell->findCellView(dbView))
                return false;
            frame.object = m_lib.addCellView(cell->getName(), view, type);
            return frame.object != nullptr;
        }
        return false;
    }

    DBLib& m_lib;
    StringTbl& m_strings;
    LibFileData& m_data;
    std::vector<Frame> m_stack;
    std::vector<std::pair<std::string, std::string>> m_attrs;
    std::string m_pending;
    bool m_failed = false;
    bool m_sawRoot = false;
};

}  // namespace

std::string LibFile::encodeName(const std::string& name)
{
    return percentEncode(name, isSafe);
}

bool LibFile::decodeName(const char* text, std::string& name)
{
    return percentDecode(text, name, isSafe);
}

std::string LibFile::format(const DBLib& lib, const StringTbl& strings, const LibFileData& data)
{
    Writer w(strings);
    w.text = "<?xml version=\"1.0\"?>\n\n";
    w.open(0, "TurboLibrary");
    w.attr("Version", std::to_string(cVersion));
    w.attr("Name", encodeName(data.name));
    w.attr("MaxFilesPerDataDir", std::to_string(data.maxFilesPerDataDir));
    w.attr("NextFileNum", std::to_string(data.nextFileNum));
    w.end(false);
    w.files(1, lib);
    for (const DBView* view : lib.getViews()) {
        w.open(1, "View");
        w.nameAttr("Name", view->getName());
        w.nameAttr("Type", view->getViewType());
        w.end(!view->hasFiles());
        if (view->hasFiles()) {
            w.files(2, *view);
            w.close(1, "View");
        }
    }
    for (const auto& cellEntry : lib.getCells()) {
        const DBCell* cell = cellEntry.second;
        w.open(1, "Cell");
        w.nameAttr("Name", cell->getName());
        bool empty = !cell->hasFiles() && cell->getCellViews().empty();
        w.end(empty);
        if (empty)
            continue;
        w.files(2, *cell);
        for (const auto& entry : cell->getCellViews()) {
            const DBCellView* cellView = entry.second;
            w.open(2, "CellView");
            w.nameAttr("View", cellView->getView()->getName());
            w.nameAttr("Type", cellView->getView()->getViewType());
            w.end(!cellView->hasFiles());
            if (cellView->hasFiles()) {
                w.files(3, *cellView);
                w.close(2, "CellView");
            }
        }
        w.close(1, "Cell");
    }
    w.close(0, "TurboLibrary");
    return w.text;
}

bool LibFile::write(const std::string& dir, const DBLib& lib, const StringTbl& strings, const LibFileData& data)
{
    return writeText(dir, format(lib, strings, data));
}

bool LibFile::writeText(const std::string& dir, const std::string& text)
{
    std::string path = dir + "/" + fileName;
    std::string temp;
    int fd = openReplacement(path, temp, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, text) && (!s_sync || fsync(fd) == 0);
    int savedErrno = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = savedErrno;
    }
    return ok;
}

std::unique_ptr<DBLib> LibFile::parse(const std::string& path, const std::string& libPath, StringTbl& strings,
                                      LibFileData& data)
{
    auto lib = std::make_unique<DBLib>("", libPath);
    Reader reader(*lib, strings, data);
    reader.parse(path.c_str());
    if (!reader.ok())
        return nullptr;
    lib->setName(data.name);
    return lib;
}

}  // namespace tgDMTurbo
