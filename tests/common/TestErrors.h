#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tgPlugInError.h"

// Runs f and expects it to throw tgPlugInError with the status and the whole
// message given.
template <class F>
void expectPlugInError(F f, uint32_t status, const std::string& msg)
{
    try {
        f();
        ADD_FAILURE() << "no error; expected: " << msg;
    } catch (const tgCommon::tgPlugInError& e) {
        EXPECT_EQ(status, e.getStatus()) << e.getMsg();
        EXPECT_EQ(msg, e.getMsg());
    }
}
