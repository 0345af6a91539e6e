#include "DataCompression.h"

#include "tgAppDef.h"
#include "tgDMData.h"
#include "tgDMError.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgSession.h"
#include "tgString.h"

namespace Tesselgrid_4 {

const char* const DataCompression::appDefName = "tgDataCompressionLevel";

void DataCompression::init() { getAppDef(); }

void tgLibData::initAppDefs() { DataCompression::init(); }

tgAppDef* DataCompression::getAppDef()
{
    return tgAppDef::getInt(tgString(appDefName), tgNullIndex, tgNullIndex, tgDomain(tgcNoDomain), 1, 0);
}

int DataCompression::getValue(const tgDMData* data)
{
    tgAppDef* def = getAppDef();
    return data ? def->getInt(data) : def->getIntDefault();
}

void DataCompression::setValue(tgDMData* data, int level)
{
    tgAppDef* def = getAppDef();
    if (level <= 0)
        def->destroy(data);
    else
        def->setInt(data, level);
}

int DataCompression::getLevel(const tgLib* lib)
{
    if (tgDMData* data = tgDMData::find(lib))
        return getValue(data);
    if (!tgDMData::exists(lib))
        return getValue(nullptr);
    tgDMData* data = tgDMData::open(lib, 'r');
    int level = 0;
    try {
        level = getValue(data);
    } catch (...) {
        data->close();
        throw;
    }
    data->close();
    return level;
}

void DataCompression::setLevel(tgLib* lib, int level)
{
    tgDMData* data = tgDMData::find(lib);
    if (data && data->isModified()) {
        setValue(data, level);
        return;
    }
    if (data && data->getMode() == 'r') {
        data->reopen('a');
        try {
            setValue(data, level);
            data->save();
        } catch (...) {
            data->reopen('r');
            throw;
        }
        data->reopen('r');
        return;
    }
    if (data) {
        setValue(data, level);
        data->save();
        return;
    }
    data = tgDMData::open(lib, 'a');
    try {
        setValue(data, level);
        data->save();
    } catch (...) {
        data->close();
        throw;
    }
    data->close();
}

// ---------------------------------------------------------------- tgLib

namespace {

tgLibData* checkedLib(const tgLib* lib)
{
    if (!lib || !lib->isValid() || lib->getTypeNumber() != tgcLibType)
        throw tgDMError(tgcInvalidLib, "invalid Tesselgrid");
    return static_cast<tgLibData*>(lib->getPageDatabase());
}

}  // namespace

void tgLib::setDataCompressionLevel(int level)
{
    tgSessionData::validateSingleThread(tgString("lib"), tgString("set data compression level in"));
    if (!DataCompression::verifyLevel(level))
        throw tgDMError(tgcInvalidDataCompressionLevel);
    DataCompression::setLevel(this, level);
    checkedLib(this)->setCompressionLevel(level);
}

void tgLib::unsetDataCompression()
{
    tgSessionData::validateSingleThread(tgString("lib"), tgString("unset data compression level in"));
    if (!DataCompression::isEnabled(checkedLib(this)->getCompressionLevel()))
        throw tgDMError(tgcDataCompressionDisabled);
    DataCompression::setLevel(this, 0);
    checkedLib(this)->setCompressionLevel(0);
}

void tgLib::refreshDataCompressionLevel() { checkedLib(this)->setCompressionLevel(DataCompression::getLevel(this)); }

}  // namespace Tesselgrid_4
