// The statuses of the component infrastructure (IBase::Status), which
// tgPlugInError carries as its identifier, its text starting with the
// status's own; and the exceptions components throw across a plug-in
// boundary (tgCommon::IException), whose tables are their libraries' own.
#pragma once

#include <utility>
#include <vector>

#include "IBase.h"
#include "IException.h"
#include "tgMsgTable.h"
#include "tgPlugInError.h"

namespace tgTest {

// What an exception thrown across a plug-in boundary says, for a test that
// caught one itself (EXPECT_MSG): a status of the component infrastructure,
// or a component's own message.
inline tgThrown tgThrownOf(const tgCommon::IException& x)
{
    tgThrown out;
    const auto* status = dynamic_cast<const tgCommon::IPlugInException*>(&x);
    out.carrier = status ? tgMsgCarrier::status : tgMsgCarrier::component;
    out.id = status ? status->getStatus() : x.getMsgId();
    out.text = x.getMsg() ? x.getMsg() : "";
    out.type = tgTypeName(typeid(x));
    return out;
}

// Recognises tgPlugInError and the other status-carrying exceptions.
inline bool tgTranslateStatus(const std::exception_ptr& e, tgThrown& out)
{
    try {
        std::rethrow_exception(e);
    } catch (const tgCommon::IPlugInException& x) {
        out = tgThrownOf(x);
        return true;
    } catch (...) {
    }
    return false;
}

// Recognises the other exceptions thrown across a plug-in boundary.
inline bool tgTranslateComponentException(const std::exception_ptr& e, tgThrown& out)
{
    try {
        std::rethrow_exception(e);
    } catch (const tgCommon::IPlugInException&) {
        return false;
    } catch (const tgCommon::IException& x) {
        out = tgThrownOf(x);
        return true;
    } catch (...) {
    }
    return false;
}

template <>
struct tgMsgTableOf<tgCommon::IBase::Status> {
    static const tgMsgTable& get()
    {
        using tgCommon::IBase;
        static const tgMsgTable table("libtgCommon.status", tgMsgCarrier::status, rows(), tgTranslateStatus, text);
        return table;
    }

private:
    static std::string text(uint32_t id) { return tgCommon::tgPlugInError::getStatusText(tgCommon::IBase::Status(id)); }
    static std::vector<tgMsgRow> rows()
    {
        using tgCommon::IBase;
        const std::pair<IBase::Status, const char*> names[] = {
            {IBase::cOK, "cOK"},
            {IBase::cFail, "cFail"},
            {IBase::cNoInterface, "cNoInterface"},
            {IBase::cNotFound, "cNotFound"},
            {IBase::cSharedLibNotFound, "cSharedLibNotFound"},
            {IBase::cSymbolNotFound, "cSymbolNotFound"},
            {IBase::cNotImplemented, "cNotImplemented"},
            {IBase::cOutOfMemory, "cOutOfMemory"},
            {IBase::cInvalidArgument, "cInvalidArgument"},
            {IBase::cNoAggregation, "cNoAggregation"},
            {IBase::cPlugInFileError, "cPlugInFileError"},
            {IBase::cPlugInFileNotFound, "cPlugInFileNotFound"},
            {IBase::cIncompatible, "cIncompatible"},
        };
        std::vector<tgMsgRow> out;
        for (const auto& [status, name] : names)
            out.push_back({status, name, tgCommon::tgPlugInError::getStatusText(status)});
        return out;
    }
};

TG_TEST_KNOWN_MSG_TABLE(tgCommon::IBase::Status, status)

}  // namespace tgTest
