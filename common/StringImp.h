#pragma once

#include <cstdint>

#include "IString.h"
#include "NString.h"

namespace tgCommon {

// The string component. Made with count 0; whoever hands one out calls
// addRef() once and gives that reference to the receiver. Its counting does
// not follow IBase::s_refCountDisabled.
class StringImp : public IString {
public:
    explicit StringImp(const NString& text) : m_text(text), m_refCount(0) {}
    explicit StringImp(const char* text) : m_text(text), m_refCount(0) {}

    const char* str() const override { return m_text.str(); }

    // IID_IBase and IID_IString; anything else gives cNoInterface.
    Status queryInterface(const Guid& iid, void** out) override;
    uint64_t addRef() override;
    uint64_t release() override;
    uint64_t getRefCount() override { return 1; }

private:
    NString m_text;
    uint64_t m_refCount;
};

}  // namespace tgCommon
