// One library as the library server serves it: the lock that makes this
// server the library's only server, the model of the library with its string
// table, the chunks of operation log that clients have sent (kept until every
// client has them), the sessions that have the library open, and who holds
// its access. Every accepted change is written to the library's lib.xml
// before the sender is answered, so nothing a client has sent is lost with
// the client.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "tgDMTurboLibFile.h"
#include "tgDMTurboLibLock.h"
#include "tgDMTurboStringTbl.h"

namespace tgDMTurbo {

class DBLib;
class DBFile;
class DBObject;
class Stream;
struct ServerInfo;

// The names of a log record's container: its kind (0 library, 1 cell, 2
// view, 3 cell view) and the identifiers of its cell, view and view type
// (unused ones 0).
struct Container {
    unsigned kind = 0;
    uint32_t cell = 0, view = 0, type = 0;
};

class ServedLib {
public:
    explicit ServedLib(const std::string& path);
    ~ServedLib();
    ServedLib(const ServedLib&) = delete;
    ServedLib& operator=(const ServedLib&) = delete;

    const std::string& getPath() const { return m_path; }

    // Takes the library's lock and describes this server in the library's
    // server.xml. False when another server holds the lock.
    bool serve(const ServerInfo& self);
    // Removes server.xml when it still names this server and gives the lock
    // back.
    void unserve(const ServerInfo& self);

    enum LoadResult { cLoaded, cMissing, cDamaged };
    // Reads lib.xml when the model is not loaded yet.
    LoadResult load();
    bool isLoaded() const { return m_model != nullptr; }
    bool fileExists() const;
    // Writes lib.xml again when a change could not be written before.
    bool flush(std::string& why);
    // A new, empty library: false with errno set when lib.xml cannot be
    // written (nothing is kept then).
    bool create(const std::string& name, uint32_t maxFilesPerDataDir);

    DBLib* getModel() const { return m_model.get(); }
    StringTbl& getStrings() { return m_strings; }
    const LibFileData& getData() const { return m_data; }

    // The image of the whole library.
    void writeImage(Stream& s) const;
    // Log chunks from absolute index from on that another session than
    // reader sent: writes their count and the chunks.
    void writeChunksSince(Stream& s, uint32_t from, uint32_t reader) const;
    uint32_t getLogEnd() const { return m_chunkBase + static_cast<uint32_t>(m_chunks.size()); }
    // Forgets chunks below index keep (every session has them).
    void trimChunks(uint32_t keep);

    // Takes a client's string table extension and log chunk (both already
    // checked for their lengths): the strings are appended, every record is
    // checked (string identifiers, data-file numbers not owned by another
    // file) and applied to the model, lib.xml is rewritten and the chunk kept
    // for the other sessions. Returns 0, or the message identifier of the
    // refusal with nothing changed (text in why).
    uint32_t applySend(Stream& s, uint32_t extOffset, uint32_t chunkOffset, uint32_t chunkSize, uint32_t sender,
                       std::string& why);

    // The file an encoded object names (words as decoded), or null when the
    // object is no file or no such file exists; identifiers that name no
    // string raise StreamDamage.
    DBFile* findFile(const uint32_t* words, size_t count) const;

    // Sessions with the library open; the holder of its access (0: none);
    // the session holding exclusive access (0: none).
    std::set<uint32_t> sessions;
    uint32_t accessHolder = 0;
    uint32_t exclusiveHolder = 0;
    struct Waiter {
        uint32_t key;
        int64_t deadline;  // milliseconds of the monotonic clock
    };
    std::deque<Waiter> waiters;

    // The identity of a file by names: cell, view, view type and file name,
    // separated by zero bytes (the file name left out for cNoString).
    std::string fileKey(const Container& c, uint32_t file) const;
    // Whether a file key lies under the container whose key (without a file
    // name) is prefix: a cell holds its cell views' files, a view those of its
    // cell views in every cell.
    static bool keyUnder(const std::string& key, unsigned kind, const std::string& prefix);

private:
    struct Chunk {
        uint32_t sender;
        std::string bytes;
    };

    uint32_t canonical(uint32_t id) const;
    // Writes lib.xml; false with the reason in why.
    bool persist(std::string& why);

    std::string m_path;
    LibLock m_lock;
    std::unique_ptr<DBLib> m_model;
    StringTbl m_strings;
    LibFileData m_data;
    std::deque<Chunk> m_chunks;
    uint32_t m_chunkBase = 0;
    // Changes not in lib.xml: in memory only (dirty), or in the journal.
    bool m_dirty = false;
    uint64_t m_journalSize = 0;
    uint64_t m_snapshotSize = 0;
    // Which file owns which data-file number, made when a chunk is first
    // checked and kept with every change applied.
    struct NumberIndex {
        bool built = false;
        std::unordered_map<uint32_t, std::string> owner;
        std::map<std::string, uint32_t> number;
    } m_index;
    void buildIndex();
    void indexSet(const std::string& key, uint32_t number);
    void indexErase(const std::string& key);
    void indexEraseUnder(const DBObject& object, const Container& c);
    void indexEraseContainer(const Container& c);
    friend class ChunkCheck;
    friend class ModelUpdate;
};

}  // namespace tgDMTurbo
