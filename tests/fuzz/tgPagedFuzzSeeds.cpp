// Writes the seed files of tgPagedReadFuzz into the directory named first
// on the command line (an empty database, a compact file with images, files
// synced in place with free lists in both forms) and those of
// tgPagedTableFuzz into the second (database files of the host kind whose
// paged table has no rows, a few rows, and rows with destroyed ones).
#include <cstdio>
#include <string>

#include "tgPagedHostDB.h"

using namespace Tesselgrid_4;
using tgPagedDBTest::TestDB;
using tgPagedDBTest::TestTbl;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <paged seed directory> <table seed directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    {
        TestDB db(dir + "/empty.tg", 'w');
        db.write(tgString((dir + "/empty.tg").c_str()));
    }
    {
        const std::string path = dir + "/compact.tg";
        TestDB db(path, 'w');
        TestTbl t(&db);
        for (int i = 0; i < 12; i++)
            t.create(std::string(40 + 30 * i, char('a' + i)));
        db.write(tgString(path.c_str()));
    }
    for (int lists : {3, 40}) {
        const std::string path = dir + "/synced" + std::to_string(lists) + ".tg";
        TestDB db(path, 'w');
        db.setExtentSize(4096);
        TestTbl t(&db);
        for (int i = 0; i < 3 * lists; i++)
            t.create(std::string(16 + 8 * (i % lists), char('a' + i % 26)));
        for (int i = 0; i < 3 * lists; i += 3)
            t.destroy(i);
        db.sync();
        db.write(tgString((dir + "/copy" + std::to_string(lists) + ".tg").c_str()));
        std::rename((dir + "/copy" + std::to_string(lists) + ".tg").c_str(), path.c_str());
    }
    const std::string tables = argv[2];
    for (int rows : {0, 5, 40}) {
        const std::string paged = tables + "/detailed" + std::to_string(rows) + ".tg";
        tgPagedDBTest::HostDB db(paged, 'w');
        tgPagedDBTest::NetworkTbl* t = db.networks();
        for (int i = 0; i < rows; i++)
            t->create(std::string(20 + 700 * (i % 4), char('a' + i % 26)));
        for (int i = 1; i < rows; i += 7)
            t->destroy(i);
        db.savePair(tables + "/host" + std::to_string(rows) + ".tg");
        std::remove(paged.c_str());
    }
    return 0;
}
