#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "DMObject.h"
#include "ProcInfo.h"
#include "tgDMTurboAction.h"
#include "tgDMTurboLog.h"
#include "tgDMTurboLogIO.h"
#include "tgDMTurboStringTbl.h"
#include "tgDMTurboTestUtil.h"

using namespace tgDMTurbo;
using tgCommon::SPtr;
using tgDMTurboTest::hex;

namespace {

struct Recorder : VLogRun {
    void execute(char operation, char layout, uint32_t* words) override
    {
        std::string line{operation};
        line += ":" + std::to_string(static_cast<unsigned char>(layout));
        for (unsigned i = 0; i < Action::getNumStr(operation, static_cast<uint8_t>(layout)); ++i)
            line += " " + std::to_string(words[i]);
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(tgDMTurboLog, WordCounts)
{
    EXPECT_EQ(5u, Action::getNumStr('a', 0x13));
    EXPECT_EQ(1u, Action::getNumStr('r', 0x10));
    EXPECT_EQ(3u, Action::getNumStr('l', 0x02));
    EXPECT_EQ(3u, Action::getNumStr('l', 0x11));
    EXPECT_EQ(2u, Action::getNumStr('x', 0x02));
    EXPECT_EQ(4u, Action::getNumStr('g', 0x12));
}

TEST(tgDMTurboLog, FileActionRecords)
{
    StringTbl strings;
    strings["abcd"];
    ASSERT_EQ(5u, strings["fil"]);
    ASSERT_EQ(9u, strings["cel"]);
    SPtr<tgPlugIn::ICell> cell(new tgPlugIn::Cell("cel", nullptr));
    SPtr<tgPlugIn::IDMFile> file(new tgPlugIn::DMFile(cell.get(), "fil", nullptr, false, false, nullptr, false, false));
    DMLog log;
    log << Action(file.get(), 'a', strings, 12, nullptr);
    EXPECT_EQ("61 11 00 00 00 05 00 00 00 0C 00 00 00 09", hex(log));

    // A follower's "l" names its leader and is laid out as the leader.
    SPtr<tgPlugIn::IView> view(new tgPlugIn::View("v", "vt", nullptr));
    SPtr<tgPlugIn::ICellView> cv(new tgPlugIn::CellView(cell.get(), view.get()));
    SPtr<tgPlugIn::IDMFile> leader(new tgPlugIn::DMFile(cv.get(), "lead", nullptr, true, false, nullptr, false, false));
    SPtr<tgPlugIn::IDMFile> follower(new tgPlugIn::DMFile(cv.get(), "fol", leader.get(), false, false, nullptr, false, false));
    Action l(follower.get(), 'l', strings, Action::cNoNumber, nullptr);
    EXPECT_EQ(0x1F, l.getLayout());  // file, primary, leader, cell view
    ASSERT_EQ(5u, l.getNumWords());
    EXPECT_EQ("fol", strings[l.getWords()[0]]);
    EXPECT_EQ("lead", strings[l.getWords()[1]]);
    EXPECT_EQ("vt", strings[l.getWords()[4]]);
    Action unled(file.get(), 'l', strings, Action::cNoNumber, nullptr);
    EXPECT_EQ(0x01, unled.getLayout());

    tgCommon::ProcInfo process;
    process.set("alpha", 4711);
    Action g(file.get(), 'g', strings, Action::cNoNumber, &process);
    EXPECT_EQ("alpha:4711", strings[g.getWords()[1]]);
}

TEST(tgDMTurboLog, ChunksCountEveryRecordEverSent)
{
    DMLog log;
    uint32_t words[] = {1, 2, 3};
    Stream empty;
    log.strmOut(empty);
    EXPECT_EQ("00 00 00 00 00 00 00 00", hex(empty));
    log << Action('a', 1, words) << Action('r', 1, words);
    Stream first;
    log.strmOut(first);
    log.clear(0);
    log << Action('a', 2, words);
    Stream second;
    log.strmOut(second);
    EXPECT_EQ("00 00 00 03 00 00 00 0A 61 02 00 00 00 01 00 00 00 02", hex(second));

    // Replaying takes the records in order; an empty chunk replays nothing.
    Recorder run;
    first.setPosition(0);
    EXPECT_EQ(2u, DMLog::execute(first, &run));
    empty.setPosition(0);
    EXPECT_EQ(0u, DMLog::execute(empty, &run));
    EXPECT_EQ((std::vector<std::string>{"a:1 1", "r:1 1"}), run.lines);

    // Records taken in count as replayed; the position marks how far.
    DMLog received;
    first.setPosition(0);
    received.strmIn(first);
    EXPECT_EQ(2u, received.getCount());
    EXPECT_EQ(0u, received.execute(&run));
    received.setPosition(0);
    EXPECT_EQ(2u, received.execute(&run));
}

TEST(tgDMTurboLog, DamagedChunksAreRefused)
{
    for (const char* bad : {
             "00 00 00 01 00 00 00 05 61 11 00 00 00",           // record longer than the chunk
             "00 00 00 01 00 00 00 09 61 00 00 00 00 01 61",     // a second record cut after one byte
             "00 00 00 01 00 00 00 20 61 00",                    // size beyond the data
         }) {
        SCOPED_TRACE(bad);
        std::string raw = tgDMTurboTest::bytes(bad);
        Stream s;
        s.inFrom(raw.data(), static_cast<int32_t>(raw.size()));
        s.setPosition(0);
        Recorder run;
        EXPECT_THROW(DMLog::execute(s, &run), StreamDamage);
    }
}

TEST(tgDMTurboLog, TextLogRoundTrip)
{
    tgDMTurboTest::ScratchDir dir;
    std::string path = dir / "ops.log";
    StringTbl strings;
    uint32_t words[] = {strings["my file"], 40, strings["cell#1"], strings[""]};
    DMLog log;
    log << Action('a', 0x12, words);
    {
        LogIO io(path, strings);
        io.save(&log);
        io.clear();
        EXPECT_EQ("a12 my%20file #40 cell%231 %%\n", tgDMTurboTest::ScratchDir::read(path));

        StringTbl other;
        LogIO reader(path, other);
        DMLog back;
        reader.load(back);
        ASSERT_EQ(1u, back.getCount());
        Recorder run;
        EXPECT_EQ(0u, back.execute(&run));  // what the file holds counts as saved
        back.setPosition(0);
        ASSERT_EQ(1u, back.execute(&run));
        EXPECT_EQ(std::to_string(other.findKey("my file")) + " 40 " + std::to_string(other.findKey("cell#1")) + " " +
                      std::to_string(other.findKey("")),
                  run.lines[0].substr(5));
    }
    EXPECT_FALSE(std::filesystem::exists(path));  // the log deletes its file

    StringTbl strings2;
    LogIO missing(dir / "none.log", strings2);
    DMLog unchanged;
    missing.load(unchanged);
    EXPECT_EQ(0u, unchanged.getCount());
    EXPECT_TRUE(std::filesystem::exists(dir / "none.log"));
}
