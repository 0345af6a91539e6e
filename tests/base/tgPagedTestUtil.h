// Test support for the paged tables: write a table through a location into a
// real file (plainly or through compressed blocks) and read it back through
// a fresh file storage, and hand-made files for the byte-reversed and the
// damaged cases.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tgLongMapBuffer.h"
#include "tgLongMapFile.h"
#include "tgLongMapMemoryLoc.h"
#include "tgLongMapWindow.h"
#include "tgReversedWriter.h"
#include "tgString.h"

namespace tgPagedTest {

using namespace Tesselgrid_4;

typedef std::function<void(tgLongMapMemoryLoc&)> LocFn;

// A fresh directory for the files of one test, removed at the end.
class TempDir {
public:
    TempDir()
    {
        char templ[] = "/tmp/tgPagedTestXXXXXX";
        const char* made = mkdtemp(templ);
        EXPECT_NE(made, nullptr);
        path = made ? made : "/tmp";
    }
    ~TempDir()
    {
        for (const std::string& f : files) {
            unlink(f.c_str());
        }
        rmdir(path.c_str());
    }
    std::string file(const char* name)
    {
        files.push_back(path + "/" + name);
        return files.back();
    }

private:
    std::string path;
    std::vector<std::string> files;
};

// Writes through a location at offset `start` of a new file: plainly for
// level 0, else through an output buffer of compressed blocks. Returns the
// offset the writer ended at (the inner offset when compressed).
inline tgUInt8 writeFile(const std::string& path, int level, const LocFn& writer, tgUInt8 start = 0,
                         tgUInt8 sizeHint = 1024)
{
    tgLongMapFile file(tgString(path.c_str()));
    file.open('w');
    tgUInt8 end = 0;
    {
        tgLongMapWindow window(file);
        tgLongMapMemoryLoc loc(&window, level, start);
        if (level == 0) {
            writer(loc);
            end = loc.offset;
        } else {
            tgLongMapOutputZBuffer buffer(loc, sizeHint);
            tgLongMapWindow inner(buffer);
            tgLongMapMemoryLoc innerLoc(&inner, level, 0);
            writer(innerLoc);
            end = innerLoc.offset;
            inner.unmap();
        }
    }
    file.close();
    return end;
}

// Reads back what writeFile wrote; returns the offset the reader ended at.
inline tgUInt8 readFile(const std::string& path, int level, const LocFn& reader, tgUInt8 start = 0,
                        int swap = 0)
{
    tgLongMapFile file(tgString(path.c_str()));
    file.open('r');
    tgUInt8 end = 0;
    {
        tgLongMapWindow window(file);
        file.setSwap(swap);
        tgLongMapMemoryLoc loc(&window, level, start);
        if (level == 0) {
            reader(loc);
            end = loc.offset;
        } else {
            tgLongMapInputZBuffer buffer(loc);
            tgLongMapWindow inner(buffer);
            tgLongMapMemoryLoc innerLoc(&inner, level, 0);
            reader(innerLoc);
            end = innerLoc.offset;
            inner.unmap();
        }
    }
    file.close();
    return end;
}

// A file holding exactly these bytes.
inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    fclose(f);
}

inline std::vector<unsigned char> readBytes(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (!f) {
        return bytes;
    }
    int c;
    while ((c = fgetc(f)) != EOF) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    fclose(f);
    return bytes;
}

// Pages come from the page manager, whose lock comes from the lock system
// plug-in. The fixture points the plug-in search at description files that
// name the staged native lock library by its directory, so that the library
// is found however the test program was started.
class StagedLocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string dir = std::string(TG_TEST_ARTIFACT_DIR) + "/pagedLocks";
        mkdir(dir.c_str(), 0700);
        writeText(dir + "/tgLockSystem.plg",
                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<plugin treatAs=\"tgNativeLock\"/>\n");
        writeText(dir + "/tgNativeLock.plg", std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                                         "<plugin lib=\"tgNativeLock\" directory=\"") +
                                                 TG_STAGE_LIB_DIR + "\"/>\n");
        setenv("TG_PLUGIN_PATH", dir.c_str(), 1);
    }

private:
    // Test processes run in parallel: each writes its own file and renames
    // it into place, so that a reader never sees a half-written file.
    static void writeText(const std::string& path, const std::string& text)
    {
        const std::string mine = path + "." + std::to_string(getpid());
        writeBytes(mine, std::vector<unsigned char>(text.begin(), text.end()));
        ASSERT_EQ(rename(mine.c_str(), path.c_str()), 0);
    }
};

}  // namespace tgPagedTest
