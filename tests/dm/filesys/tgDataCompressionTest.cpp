// The data compression level of a library, kept in the library's own
// library-management data on disk.
#include <gtest/gtest.h>

#include "DataCompression.h"
#include "tgDMMsgTable.h"
#include "tgDMOnDiskUtil.h"
#include "tgMsgMatchers.h"
#include "tgSession.h"

using namespace tgDMTest;

namespace {

typedef OnDisk Compression;

}  // namespace

TEST_F(Compression, LevelsOutsideOneToNineAndUnsettingWhenOffAreRefused)
{
    EXPECT_FALSE(lib->isDataCompressed());
    EXPECT_THROW_MSG(lib->getDataCompressionLevel(), tgcDataCompressionDisabled);
    for (int level : {0, 10, -1}) {
        EXPECT_THROW_MSG(lib->setDataCompressionLevel(level), tgcInvalidDataCompressionLevel,
                         "Invalid value for data compression level; valid values are integers between 1 and 9.")
            << level;
    }
    EXPECT_THROW_MSG(lib->unsetDataCompression(), tgcDataCompressionDisabled,
                     "Cannot query the library's data compression level because data compression is disabled.");
    // Asking changed nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(at("data.dm")));
    EXPECT_FALSE(tgDMData::exists(lib));
}

TEST_F(Compression, TheLevelIsStoredWithTheLibraryAndReadAtOpen)
{
    lib->setDataCompressionLevel(6);
    EXPECT_EQ(lib->getDataCompressionLevel(), 6);
    EXPECT_TRUE(std::filesystem::exists(at("data.dm")));
    EXPECT_EQ(tgDMData::find(lib), nullptr);  // opened, saved and closed again
    lib->close();
    lib = tgLib::open(name("mylib"), tgString(at("").c_str()), tgString(""), tgcSharedLibMode);
    EXPECT_EQ(lib->getDataCompressionLevel(), 6);
    EXPECT_EQ(tgDMData::find(lib), nullptr);

    lib->getAccess(tgcWriteLibAccess);
    lib->unsetDataCompression();
    EXPECT_FALSE(lib->isDataCompressed());
    lib->refreshDataCompressionLevel();
    EXPECT_FALSE(lib->isDataCompressed());
}

TEST_F(Compression, OpenDataKeepsItsModeAndUnsavedDataIsNotSaved)
{
    lib->setDataCompressionLevel(2);
    tgDMData* data = tgDMData::open(lib, 'r');
    lib->setDataCompressionLevel(3);
    EXPECT_EQ(data->getMode(), 'r');
    EXPECT_FALSE(data->isModified());
    EXPECT_EQ(DataCompression::getValue(data), 3);

    // With unsaved changes the level waits for the owner's save.
    data->reopen('a');
    DataCompression::setValue(data, 1);
    lib->setDataCompressionLevel(4);
    data->close();
    lib->refreshDataCompressionLevel();
    EXPECT_EQ(lib->getDataCompressionLevel(), 3);
}

TEST_F(Compression, ChangesAreRefusedUnderAThreadModelOtherThanSingle)
{
    tgSession::setThreadUseModel(tgThreadUseModel(tgcMultipleReadersThreadUseModel));
    const tgTest::tgThrown r = tgTest::tgCatch([&] { lib->setDataCompressionLevel(5); });
    tgSession::setThreadUseModel(tgThreadUseModel(tgcSingleThreadUseModel));
    EXPECT_THAT(r, tgTest::IsMsg(tgcInvalidOperationForThreadUseModel,
                                 "Cannot set data compression level in a lib database under multipleReaders thread use "
                                 "model."));
}
