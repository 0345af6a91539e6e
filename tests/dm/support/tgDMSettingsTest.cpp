#include <gtest/gtest.h>

#include <cstdlib>

#include "tgDMSettings.h"
#include "tgString.h"

using namespace Tesselgrid_4;

TEST(tgDMSettings, StorageClassesComeFromTheKitAndTheSetting)
{
    ::setenv("TG_DM_STORAGE_SYSTEMS", "mySys:other", 1);
    ::setenv("TG_DM_VC_SYSTEMS", "myVC", 1);
    EXPECT_TRUE(tgDMSettings::isAllowedStorageSystem("tgDMFileSys"));
    EXPECT_TRUE(tgDMSettings::isAllowedStorageSystem("tgDMTurbo"));
    EXPECT_TRUE(tgDMSettings::isAllowedStorageSystem("mySys"));
    EXPECT_TRUE(tgDMSettings::isAllowedStorageSystem("other"));
    // Whole entries only, letter case included.
    EXPECT_FALSE(tgDMSettings::isAllowedStorageSystem("mySy"));
    EXPECT_FALSE(tgDMSettings::isAllowedStorageSystem("mysys"));
    EXPECT_FALSE(tgDMSettings::isAllowedStorageSystem(""));
    EXPECT_FALSE(tgDMSettings::isAllowedStorageSystem("tgVCSample"));
    EXPECT_TRUE(tgDMSettings::isAllowedVCSystem("tgVCSample"));
    EXPECT_TRUE(tgDMSettings::isAllowedVCSystem("myVC"));
    EXPECT_FALSE(tgDMSettings::isAllowedVCSystem("mySys"));
}

TEST(tgDMSettings, VariablesAreReadOnceUnlessRefreshed)
{
    ::unsetenv("TG_USING_MVFS");
    EXPECT_FALSE(tgDMSettings::isSet(tgDMSettings::usingMVFS));
    ::setenv("TG_USING_MVFS", "1", 1);
    EXPECT_FALSE(tgDMSettings::isSet(tgDMSettings::usingMVFS));
    tgDMSettings::refresh(tgDMSettings::usingMVFS);
    EXPECT_TRUE(tgDMSettings::isSet(tgDMSettings::usingMVFS));
    EXPECT_STREQ(tgDMSettings::getValue(tgDMSettings::usingMVFS).getData(), "1");
}
