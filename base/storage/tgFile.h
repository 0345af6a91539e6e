// Path objects through which the libraries reach the file system. They hold
// a path and, for an open file, a descriptor; every query asks the operating
// system afresh. Every system failure becomes a base error naming the path
// and carrying the system's own message.
#pragma once

#include <ctime>

#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class tgFSComponent {
public:
    explicit tgFSComponent(const tgString& path);
    tgFSComponent(const tgFSComponent&) = delete;
    tgFSComponent& operator=(const tgFSComponent&) = delete;
    virtual ~tgFSComponent();

    // The path can be examined (following symbolic links).
    virtual bool exists() const;

    // Removes the path from disk, directories recursively (base error 4).
    void destroy();
    // Renames the path on disk and takes the new path (base error 5).
    void rename(const tgString& newPath);

    bool isFile() const;
    bool isDir() const;
    bool isReadable() const;
    bool isWritable() const;
    bool isNFSFileSystem() const;
    bool isAFSFileSystem() const { return false; }
    bool isSymbolicLink() const;
    bool isSameDiskFile(const tgFSComponent& other) const;
    bool isOnSameDisk(const tgFSComponent& other) const;
    // Absolute path with symbolic links resolved (base errors 180, 227).
    void getFullName(tgString& result) const;
    // Hard links of the open descriptor or the path; 0 when unknown.
    tgUInt4 getRefCount() const;
    // The directory part of the path is the current working directory.
    bool isInCWD() const;

    const tgString& getPath() const { return path; }
    int getDescriptor() const { return fd; }

protected:
    tgString path;
    int fd = -1;
};

class tgFile : public tgFSComponent {
public:
    // Permissions of new files (the umask applies).
    static unsigned permFlags;

    explicit tgFile(const tgString& path);
    ~tgFile() override;

    bool exists() const override { return isFile(); }

    // 'r' read only; 'w' read and write, created or truncated; 'a' read and
    // write, created when missing, kept, writes from offset 0.
    void open(char mode);
    void close();
    void flush();
    // One read or write request; returns the bytes transferred.
    tgUInt4 read(void* buffer, tgUInt4 n);
    tgUInt4 write(const void* buffer, tgUInt4 n);

    bool isOpen() const { return fd != -1; }
    bool isNonEmpty() const;
    tgUInt8 getSize() const;
    time_t getLastWriteTime() const;
    time_t getCreateTime() const;
    // 'r', 'w', 'a', or 'u' before the first open.
    char getMode() const { return mode; }

    // Copies a file: in the kernel (copy_file_range) where the file system
    // allows, else by large read and write calls; the copy is flushed to
    // disk once, at the end. Errors: 181 (open), 185 (size), 183 (read, or
    // a source that shrinks during the copy), 184 (write or flush).
    static void copyFile(const tgString& from, const tgString& to);

protected:
    char mode = 'u';
};

}  // namespace Tesselgrid_4
