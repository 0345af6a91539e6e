// The exact texts of every message table of the kit, kept in msgs/golden
// (one file a table: identifier, enumerator name and text, tab-separated,
// with \n, \t and \\ escaped): a text that changes by a blank, a quote or a
// word fails here, as applications compare them. To record a new message,
// run with TG_MSG_TABLES_OUT=<dir> and take the written file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgPlugInStatusTable.h"
#if __has_include("tgDMMsgs.h")
#include "tgDMMsgTable.h"
#define TG_TEST_HAVE_DM 1
#endif
#if __has_include("tgDMFileSysMsgs.h")
#include "tgDMFileSysMsgTable.h"
#define TG_TEST_HAVE_DMFILESYS 1
#endif
#if __has_include("tgDMTurboMsgs.h")
#include "tgDMTurboMsgTable.h"
#define TG_TEST_HAVE_DMTURBO 1
#endif
#if __has_include("tgLibDefError.h")
#include "tgLibDefMsgTable.h"
#define TG_TEST_HAVE_LIBDEF 1
#endif
#if __has_include("tgTechMsgs.h")
#include "tgTechMsgTable.h"
#define TG_TEST_HAVE_TECH 1
#endif

using namespace tgTest;

namespace {

std::vector<const tgMsgTable*> tables()
{
    std::vector<const tgMsgTable*> all = {&tgMsgTableOf<Tesselgrid_4::tgBaseMsgIds>::get(),
                                          &tgMsgTableOf<tgCommon::IBase::Status>::get()};
#ifdef TG_TEST_HAVE_DM
    all.push_back(&tgMsgTableOf<Tesselgrid_4::tgDMMsgIds>::get());
#endif
#ifdef TG_TEST_HAVE_DMFILESYS
    all.push_back(&tgMsgTableOf<tgDMFileSys::tgDMFileSysMsgIds>::get());
    all.push_back(&tgMsgTableOf<tgDMFileSys::tgDMFileSysInfoMsgIds>::get());
#endif
#ifdef TG_TEST_HAVE_DMTURBO
    all.push_back(&tgMsgTableOf<tgDMTurbo::tgDMTurboMsgIds>::get());
#endif
#ifdef TG_TEST_HAVE_LIBDEF
    all.push_back(&tgMsgTableOf<tgNativeLibDefPI::tgLibDefMsgIds>::get());
#endif
#ifdef TG_TEST_HAVE_TECH
    all.push_back(&tgMsgTableOf<Tesselgrid_4::tgTechMsgIds>::get());
#endif
    return all;
}

std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// A table's rows as its file holds them, one line each.
std::vector<std::string> lines(const tgMsgTable& t)
{
    std::vector<std::string> out;
    for (const tgMsgRow& r : t.rows())
        out.push_back(std::to_string(r.id) + "\t" + r.name + "\t" + escaped(t.libraryText(r.id)));
    return out;
}

std::string fileName(const tgMsgTable& t)
{
    return std::string(t.library()) + ".tsv";
}

std::vector<std::string> kept(const tgMsgTable& t)
{
    std::ifstream in(std::string(TG_MSG_GOLDEN_DIR) + "/" + fileName(t));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class MsgTables : public ::testing::TestWithParam<const tgMsgTable*> {};

}  // namespace

namespace tgTest {
void PrintTo(const tgMsgTable* t, std::ostream* os)
{
    *os << t->library();
}
}  // namespace tgTest

TEST_P(MsgTables, KeepTheirExactTexts)
{
    const tgMsgTable& t = *GetParam();
    const std::vector<std::string> now = lines(t);
    if (const char* dir = std::getenv("TG_MSG_TABLES_OUT")) {
        std::ofstream out(std::string(dir) + "/" + fileName(t));
        for (const std::string& l : now)
            out << l << "\n";
    }
    const std::vector<std::string> before = kept(t);
    ASSERT_FALSE(before.empty()) << "no kept texts for " << t.library() << " in " << TG_MSG_GOLDEN_DIR;
    for (size_t i = 0; i < now.size() || i < before.size(); i++) {
        const std::string a = i < now.size() ? now[i] : "(none)";
        const std::string b = i < before.size() ? before[i] : "(none)";
        EXPECT_EQ(a, b) << t.library() << ", row " << i;
    }
    // The enumerators the tests name are the table's rows, in order.
    for (size_t i = 1; i < t.rows().size(); i++)
        EXPECT_LT(t.rows()[i - 1].id, t.rows()[i].id) << t.rows()[i].name;
}

INSTANTIATE_TEST_SUITE_P(Kit, MsgTables, ::testing::ValuesIn(tables()),
                         [](const ::testing::TestParamInfo<const tgMsgTable*>& info) {
                             std::string name = info.param->library();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The matcher names a failure from its carrier and identifier: no two
// tables of one carrier may share an identifier.
TEST(MsgTables, IdentifiersOfOneCarrierNeverOverlap)
{
    std::map<std::pair<tgMsgCarrier, uint32_t>, const tgMsgTable*> seen;
    for (const tgMsgTable* t : tables())
        for (const tgMsgRow& r : t->rows()) {
            auto [at, fresh] = seen.emplace(std::make_pair(t->carrier(), r.id), t);
            EXPECT_TRUE(fresh) << r.name << " (" << r.id << ") of " << t->library() << " is also in "
                               << at->second->library();
        }
}
