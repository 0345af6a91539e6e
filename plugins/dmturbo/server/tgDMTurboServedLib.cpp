#include "tgDMTurboServedLib.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tgDMTurboAction.h"
#include "tgDMTurboDB.h"
#include "tgDMTurboDBOut.h"
#include "tgDMTurboLibJournal.h"
#include "tgDMTurboLog.h"
#include "tgDMTurboLogIO.h"
#include "tgDMTurboMsgKinds.h"
#include "tgDMTurboMsgs.h"
#include "tgDMTurboServerXml.h"
#include "tgDMTurboStream.h"

namespace tgDMTurbo {

namespace {

Container containerOf(unsigned kind, const uint32_t* names)
{
    Container c;
    c.kind = kind;
    switch (kind) {
    case 1:
        c.cell = names[0];
        break;
    case 2:
        c.view = names[0];
        c.type = names[1];
        break;
    case 3:
        c.cell = names[0];
        c.view = names[1];
        c.type = names[2];
        break;
    default:
        break;
    }
    return c;
}

// Where a record's container names start.
unsigned containerWordIndex(char operation, uint8_t layout)
{
    if (!(layout & cLayoutFile))
        return operation == 'l' ? 1 : 0;
    if (operation == 'a' || operation == 'g' || operation == 'c' || operation == 'l')
        return 2;
    return 1;
}

bool knownOperation(char operation)
{
    return operation == 'a' || operation == 'r' || operation == 'l' || operation == 'g' || operation == 'c';
}

// "host:pid" of a cache record.
bool parseProcess(const std::string& text, DBFile::Process& process)
{
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 >= text.size())
        return false;
    uint64_t pid = 0;
    for (size_t i = colon + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9' || pid > 0xFFFFFFFFFull)
            return false;
        pid = pid * 10 + static_cast<uint64_t>(c - '0');
    }
    process = DBFile::Process(text.substr(0, colon), pid);
    return true;
}

}  // namespace

// Checks every record of a chunk before anything is applied: known
// operations, identifiers that start strings, and data-file numbers that no
// other live file owns. It reads the chunk twice: first the removals (of
// files and of the objects that hold files), then the additions, so that a
// number that the chunk frees anywhere (a renamed file, a file moved to
// another view) may be taken by another file of the same chunk.
class ChunkCheck : public VLogRun {
public:
    ChunkCheck(ServedLib& lib, int pass) : m_lib(lib), m_pass(pass) {}

    void setPass(int pass) { m_pass = pass; }

    void execute(char operation, char layout, uint32_t* words) override
    {
        uint8_t l = static_cast<uint8_t>(layout);
        if (m_pass == 1) {
            if (!knownOperation(operation) || (l & 0xE0))
                throw StreamDamage("unknown log record");
            unsigned n = Action::getNumStr(operation, l);
            for (unsigned i = 0; i < n; ++i)
                if (!Action::isNumberWord(operation, l, i) && !m_lib.m_strings.isValidId(words[i]))
                    throw StreamDamage("log record naming no string");
        }
        Container c = containerOf(l & cLayoutKindMask, words + containerWordIndex(operation, l));
        if (m_pass == 1 && operation == 'r') {
            if (l & cLayoutFile)
                free(m_lib.fileKey(c, words[0]));
            else if (c.kind != 0)
                freeContainer(c);
        } else if (m_pass == 2 && operation == 'a' && (l & cLayoutFile) && words[1] != Action::cNoNumber) {
            claim(m_lib.fileKey(c, words[0]), words[1]);
        }
    }

private:
    void free(const std::string& key)
    {
        auto it = m_lib.m_index.number.find(key);
        if (it != m_lib.m_index.number.end())
            m_freed.insert(it->second);
    }

    void freeContainer(const Container& c)
    {
        std::string prefix = m_lib.fileKey(c, StringTbl::cNoString);
        for (const auto& entry : m_lib.m_index.number)
            if (ServedLib::keyUnder(entry.first, c.kind, prefix))
                m_freed.insert(entry.second);
    }

    void claim(const std::string& key, uint32_t number)
    {
        const std::string* owner = nullptr;
        auto claimed = m_claimed.find(number);
        if (claimed != m_claimed.end()) {
            owner = &claimed->second;
        } else if (!m_freed.count(number)) {
            auto it = m_lib.m_index.owner.find(number);
            if (it != m_lib.m_index.owner.end())
                owner = &it->second;
        }
        if (owner && *owner != key)
            throw StreamDamage("data-file number owned by another file");
        // A file given another number gives its old one up.
        free(key);
        m_claimed[number] = key;
    }

    ServedLib& m_lib;
    int m_pass;
    std::set<uint32_t> m_freed;
    std::map<uint32_t, std::string> m_claimed;
};

// Applies checked records to the model.
class ModelUpdate : public VLogRun {
public:
    explicit ModelUpdate(ServedLib& lib) : m_lib(lib), m_model(*lib.m_model) {}

    void execute(char operation, char layout, uint32_t* raw) override
    {
        uint8_t l = static_cast<uint8_t>(layout);
        unsigned n = Action::getNumStr(operation, l);
        uint32_t words[Action::cMaxWords];
        for (unsigned i = 0; i < n; ++i)
            words[i] = Action::isNumberWord(operation, l, i) ? raw[i] : m_lib.canonical(raw[i]);
        Container c = containerOf(l & cLayoutKindMask, words + containerWordIndex(operation, l));
        if (!(l & cLayoutFile)) {
            if (operation == 'a')
                ensure(c);
            else if (operation == 'r')
                remove(c);
            else if (operation == 'l')
                unlead(c, words[0]);
            return;
        }
        switch (operation) {
        case 'a': {
            DBObject* owner = ensure(c);
            DBFile* file = owner->findFile(words[0]);
            if (file)
                file->setNumber(words[1]);
            else
                file = owner->addFile(words[0], words[1]);
            if (file && words[1] != Action::cNoNumber)
                m_lib.indexSet(m_lib.fileKey(c, words[0]), words[1]);
            if (file && (l & cLayoutPrimary)) {
                if (owner->isCellView())
                    static_cast<DBCellView*>(owner)->setPrimaryFile(words[0]);
                else
                    file->setPrimary(true);
            }
            if (words[1] != Action::cNoNumber && words[1] >= m_lib.m_data.nextFileNum)
                m_lib.m_data.nextFileNum = words[1] + 1;
            break;
        }
        case 'r':
            if (DBObject* owner = find(c)) {
                // The primary file of a cell view stays with the cell view.
                DBFile* file = owner->findFile(words[0]);
                if (file && !(owner->isCellView() &&
                              static_cast<DBCellView*>(owner)->getPrimaryFileName() == words[0])) {
                    m_lib.indexEraseUnder(*file, c);
                    m_lib.indexErase(m_lib.fileKey(c, words[0]));
                    file->setPrimary(false);
                    owner->removeFile(words[0]);
                }
            }
            break;
        case 'l': {
            DBObject* owner = ensure(c);
            DBFile* leader = owner->findFile(words[1]);
            if (!leader || leader == owner->findFile(words[0]))
                break;
            // The follower may be announced before it is added: it is made
            // now and takes its number from its add.
            DBFile* file = owner->findFile(words[0]);
            if (!file)
                file = owner->addFile(words[0], Action::cNoNumber);
            if (file)
                file->setLeader(leader);
            break;
        }
        case 'g':
        case 'c': {
            DBObject* owner = find(c);
            DBFile* file = owner ? owner->findFile(words[0]) : nullptr;
            DBFile::Process process;
            if (file && parseProcess(m_lib.m_strings[words[1]], process)) {
                if (operation == 'g')
                    file->getCache(process);
                else
                    file->releaseCache(process);
            }
            break;
        }
        default:
            break;
        }
    }

private:
    DBObject* find(const Container& c) const
    {
        switch (c.kind) {
        case 0:
            return &m_model;
        case 1:
            return m_model.findCell(c.cell);
        case 2:
            return m_model.findView(c.view, c.type);
        default:
            return m_model.findCellView(c.cell, c.view, c.type);
        }
    }

    DBObject* ensure(const Container& c)
    {
        if (DBObject* found = find(c))
            return found;
        switch (c.kind) {
        case 1:
            return m_model.addCell(c.cell);
        case 2:
            return m_model.addView(c.view, c.type);
        default:
            m_model.addCell(c.cell);
            m_model.addView(c.view, c.type);
            return m_model.addCellView(c.cell, c.view, c.type);
        }
    }

    void remove(const Container& c)
    {
        if (c.kind != 0)
            m_lib.indexEraseContainer(c);
        switch (c.kind) {
        case 1:
            m_model.removeCell(c.cell);
            break;
        case 2:
            m_model.removeView(c.view, c.type);
            break;
        case 3:
            m_model.removeCellView(c.cell, c.view, c.type);
            break;
        default:
            break;
        }
    }

    void unlead(const Container& c, uint32_t name)
    {
        DBObject* owner = find(c);
        DBFile* file = owner ? owner->findFile(name) : nullptr;
        if (file)
            file->setLeader(nullptr);
    }

    ServedLib& m_lib;
    DBLib& m_model;
};

ServedLib::ServedLib(const std::string& path) : m_path(path) {}

std::string ServedLib::fileKey(const Container& c, uint32_t file) const
{
    auto text = [this](uint32_t id) { return std::string(m_strings.cStrAt(id)); };
    std::string key = c.kind == 1 || c.kind == 3 ? text(c.cell) : std::string();
    key += '\0';
    if (c.kind >= 2) {
        key += text(c.view);
        key += '\0';
        key += text(c.type);
    } else {
        key += '\0';
    }
    key += '\0';
    if (file != StringTbl::cNoString)
        key += text(file);
    return key;
}

bool ServedLib::keyUnder(const std::string& key, unsigned kind, const std::string& prefix)
{
    // A cell holds its own files and those of its cell views; a view holds
    // its own files and those of its cell views in every cell.
    if (kind == 1)
        return key.compare(0, prefix.find('\0') + 1, prefix, 0, prefix.find('\0') + 1) == 0;
    size_t start = prefix.find('\0');
    if (kind == 2)
        return key.find('\0') != std::string::npos &&
               key.compare(key.find('\0'), prefix.size() - start, prefix, start) == 0;
    return key.compare(0, prefix.size(), prefix) == 0;
}

void ServedLib::buildIndex()
{
    if (m_index.built)
        return;
    m_index.built = true;
    auto add = [this](const Container& c, const DBObject& object) {
        std::vector<const DBObject*> todo = {&object};
        while (!todo.empty()) {
            const DBObject* o = todo.back();
            todo.pop_back();
            for (const auto& entry : o->getFiles()) {
                if (entry.second->getNumber() != Action::cNoNumber)
                    indexSet(fileKey(c, entry.first), entry.second->getNumber());
                todo.push_back(entry.second);
            }
        }
    };
    add(Container(), *m_model);
    for (const DBView* view : m_model->getViews())
        add(containerOf(2, std::vector<uint32_t>{view->getName(), view->getViewType()}.data()), *view);
    for (const auto& cell : m_model->getCells()) {
        uint32_t cellName = cell.first;
        add(containerOf(1, &cellName), *cell.second);
        for (const auto& cv : cell.second->getCellViews()) {
            uint32_t names[] = {cellName, cv.first->getName(), cv.first->getViewType()};
            add(containerOf(3, names), *cv.second);
        }
    }
}

void ServedLib::indexSet(const std::string& key, uint32_t number)
{
    if (!m_index.built)
        return;
    indexErase(key);
    auto owner = m_index.owner.find(number);
    if (owner != m_index.owner.end())
        m_index.number.erase(owner->second);
    m_index.owner[number] = key;
    m_index.number[key] = number;
}

void ServedLib::indexErase(const std::string& key)
{
    auto it = m_index.number.find(key);
    if (it == m_index.number.end())
        return;
    m_index.owner.erase(it->second);
    m_index.number.erase(it);
}

void ServedLib::indexEraseUnder(const DBObject& object, const Container& c)
{
    if (!m_index.built)
        return;
    for (const auto& entry : object.getFiles()) {
        indexErase(fileKey(c, entry.first));
        indexEraseUnder(*entry.second, c);
    }
}

void ServedLib::indexEraseContainer(const Container& c)
{
    if (!m_index.built)
        return;
    std::string prefix = fileKey(c, StringTbl::cNoString);
    for (auto it = m_index.number.begin(); it != m_index.number.end();) {
        if (keyUnder(it->first, c.kind, prefix)) {
            m_index.owner.erase(it->second);
            it = m_index.number.erase(it);
        } else {
            ++it;
        }
    }
}

ServedLib::~ServedLib() = default;

bool ServedLib::serve(const ServerInfo& self)
{
    if (!m_lock.acquire(m_path))
        return false;
    ServerInfo info = self;
    info.libPath = m_path;
    ServerXml(info).write(m_path);
    return true;
}

void ServedLib::unserve(const ServerInfo& self)
{
    if (!m_lock.isHeld())
        return;
    ServerInfo onDisk;
    ServerXml reader(onDisk);
    if (reader.load(m_path) && onDisk.hostName == self.hostName && onDisk.portNum == self.portNum)
        ServerXml::remove(m_path);
    m_lock.release();
}

bool ServedLib::fileExists() const
{
    struct stat info;
    return stat((m_path + "/" + LibFile::fileName).c_str(), &info) == 0;
}

ServedLib::LoadResult ServedLib::load()
{
    if (m_model)
        return cLoaded;
    if (!fileExists())
        return cMissing;
    LibFileData data;
    std::unique_ptr<DBLib> model = LibFile::parse(m_path + "/" + LibFile::fileName, m_path, m_strings, data);
    if (!model) {
        m_strings.truncate(0);
        return cDamaged;
    }
    m_model = std::move(model);
    m_data = data;
    struct stat info;
    m_snapshotSize = stat((m_path + "/" + LibFile::fileName).c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    // Changes accepted after lib.xml was last written.
    if (LibJournal::exists(m_path)) {
        ModelUpdate update(*this);
        LibJournal::replay(m_path, m_strings, update);
        std::string why;
        persist(why);
    }
    return cLoaded;
}

bool ServedLib::create(const std::string& name, uint32_t maxFilesPerDataDir)
{
    auto model = std::make_unique<DBLib>(name, m_path);
    LibFileData data;
    data.name = name;
    data.maxFilesPerDataDir = maxFilesPerDataDir;
    std::string text = LibFile::format(*model, m_strings, data);
    if (!LibFile::writeText(m_path, text))
        return false;
    LibJournal::clear(m_path);
    m_model = std::move(model);
    m_data = data;
    m_dirty = false;
    m_snapshotSize = text.size();
    m_journalSize = 0;
    return true;
}

uint32_t ServedLib::canonical(uint32_t id) const
{
    uint32_t first = m_strings.findKey(m_strings.cStrAt(id));
    return first == StringTbl::cNoString ? id : first;
}

void ServedLib::writeImage(Stream& s) const
{
    DBOut(m_model.get()).doLib(s);
}

void ServedLib::writeChunksSince(Stream& s, uint32_t from, uint32_t reader) const
{
    uint32_t countAt = s.getSize();
    s << uint32_t(0);
    uint32_t count = 0;
    for (uint32_t i = from < m_chunkBase ? 0 : from - m_chunkBase; i < m_chunks.size(); ++i) {
        if (m_chunks[i].sender == reader)
            continue;
        s.inFrom(m_chunks[i].bytes.data(), static_cast<int32_t>(m_chunks[i].bytes.size()));
        ++count;
    }
    s.putU32At(countAt, count);
}

void ServedLib::trimChunks(uint32_t keep)
{
    while (!m_chunks.empty() && m_chunkBase < keep) {
        m_chunks.pop_front();
        ++m_chunkBase;
    }
}

uint32_t ServedLib::applySend(Stream& s, uint32_t extOffset, uint32_t chunkOffset, uint32_t chunkSize,
                              uint32_t sender, std::string& why)
{
    const uint32_t oldSize = m_strings.getSize();
    try {
        s.setPosition(extOffset);
        m_strings.strmIn(s);
        buildIndex();
        ChunkCheck check(*this, 1);
        s.setPosition(chunkOffset);
        DMLog::execute(s, chunkSize, &check);
        check.setPass(2);
        s.setPosition(chunkOffset);
        DMLog::execute(s, chunkSize, &check);
    } catch (const StreamDamage& e) {
        m_strings.truncate(oldSize);
        why = e.what();
        return tgcTurboInvalidMsg;
    }
    ModelUpdate update(*this);
    s.setPosition(chunkOffset);
    DMLog::execute(s, chunkSize, &update);
    Chunk chunk;
    chunk.sender = sender;
    chunk.bytes.assign(s.getBytes() + chunkOffset - 8, chunkSize + 8);
    m_chunks.push_back(std::move(chunk));
    // The change is on disk before the sender hears of it: in the journal,
    // or, when the journal has grown beyond half the library file (or cannot
    // be written), in a new library file.
    struct Lines : VLogRun {
        const StringTbl* strings;
        std::string text;
        void execute(char op, char layout, uint32_t* words) override
        {
            text += LogIO::formatRecord(op, layout, words, *strings);
        }
    } lines;
    lines.strings = &m_strings;
    s.setPosition(chunkOffset);
    DMLog::execute(s, chunkSize, &lines);
    // A journal that missed an earlier change cannot take this one.
    if (!m_dirty && LibJournal::append(m_path, lines.text))
        m_journalSize += lines.text.size();
    else
        m_dirty = true;
    if (m_dirty || m_journalSize > std::max<uint64_t>(256 * 1024, m_snapshotSize / 2))
        persist(why);
    return 0;
}

bool ServedLib::persist(std::string& why)
{
    std::string text = LibFile::format(*m_model, m_strings, m_data);
    if (!LibFile::writeText(m_path, text)) {
        why = std::string(": ") + strerror(errno);
        return false;
    }
    LibJournal::clear(m_path);
    m_snapshotSize = text.size();
    m_journalSize = 0;
    m_dirty = false;
    return true;
}

bool ServedLib::flush(std::string& why)
{
    return !m_model || (!m_dirty && m_journalSize == 0) || persist(why);
}

DBFile* ServedLib::findFile(const uint32_t* words, size_t count) const
{
    if (count < 3 || words[0] != cTagFile || !m_model)
        return nullptr;
    uint32_t name = canonical(words[1]);
    uint32_t ids[3] = {};
    for (size_t i = 3; i < count; ++i)
        ids[i - 3] = canonical(words[i]);
    const DBObject* owner = nullptr;
    switch (words[2]) {
    case cTagLib:
        owner = m_model.get();
        break;
    case cTagCell:
        owner = m_model->findCell(ids[0]);
        break;
    case cTagView:
        owner = m_model->findView(ids[0], ids[1]);
        break;
    case cTagCellView:
        owner = m_model->findCellView(ids[0], ids[1], ids[2]);
        break;
    default:
        break;
    }
    return owner ? owner->findFile(name) : nullptr;
}

}  // namespace tgDMTurbo
