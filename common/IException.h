#pragma once

#include <cstdint>

namespace tgCommon {

// What callers across a plug-in boundary catch (by reference): a message
// identifier and the finished message text.
class IException {
public:
    virtual ~IException() {}
    virtual uint32_t getMsgId() const = 0;
    virtual const char* getMsg() const = 0;
};

}  // namespace tgCommon
