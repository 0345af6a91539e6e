// The compression functions the other libraries reach zlib through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tgCommonZlib.h"

namespace {

TEST(tgCommonZlib, RoundTripAndCorruptInput)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "cell" + std::to_string(i % 17) + ";";
    unsigned long bound = tgCommonZlib::compressBound(text.size());
    EXPECT_GE(bound, text.size());
    std::vector<unsigned char> packed(bound);
    unsigned long packedLen = bound;
    ASSERT_EQ(0, tgCommonZlib::compress2(packed.data(), &packedLen,
                                         reinterpret_cast<const unsigned char*>(text.data()), text.size(), 6));
    EXPECT_LT(packedLen, text.size());

    std::vector<unsigned char> out(text.size());
    unsigned long outLen = out.size();
    ASSERT_EQ(0, tgCommonZlib::uncompress(out.data(), &outLen, packed.data(), packedLen));
    EXPECT_EQ(text, std::string(out.begin(), out.begin() + outLen));

    // zlib's own result codes come back: a damaged stream, a short buffer.
    packed[packedLen / 2] ^= 0xFF;
    outLen = out.size();
    EXPECT_EQ(-3, tgCommonZlib::uncompress(out.data(), &outLen, packed.data(), packedLen));  // Z_DATA_ERROR
    packed[packedLen / 2] ^= 0xFF;
    outLen = 10;
    EXPECT_EQ(-5, tgCommonZlib::uncompress(out.data(), &outLen, packed.data(), packedLen));  // Z_BUF_ERROR
}

}  // namespace
