#include "tgParam.h"

#include <cstring>

#include "tgEnumNames.h"
#include "tgException.h"

namespace Tesselgrid_4 {

const tgString tgParamType::names[7] = {"intParam",    "floatParam",   "stringParam", "appParam",
                                        "doubleParam", "booleanParam", "timeParam"};

tgParamType::tgParamType(const tgString& name)
{
    tgUInt4 i = tgFindEnumName(names, 7, name);
    if (i == 7) {
        throw tgError(tgcInvalidParamTypeName);
    }
    value = static_cast<tgParamTypeEnum>(i);
}

const tgString& tgParamType::getName() const
{
    return value < 7 ? names[value] : tgEmptyEnumName();
}

namespace {

char* dupText(const char* text)
{
    size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

template <class T>
int sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

tgParam::tgParam() : name(), type(tgcIntParamType), appType(nullptr), appSize(0)
{
    value.doubleVal = 0;
    value.intVal = 0;
}

tgParam::tgParam(const tgString& name, tgInt4 v) : tgParam()
{
    this->name = name;
    setIntVal(v);
}

tgParam::tgParam(const tgString& name, float v) : tgParam()
{
    this->name = name;
    setFloatVal(v);
}

tgParam::tgParam(const tgString& name, const char* v) : tgParam()
{
    this->name = name;
    setStringVal(v);
}

tgParam::tgParam(const tgString& name, double v) : tgParam()
{
    this->name = name;
    setDoubleVal(v);
}

tgParam::tgParam(const tgString& name, const char* appTypeText, tgUInt4 size, const tgUInt1* bytes)
    : tgParam()
{
    this->name = name;
    setAppVal(size, bytes);
    setAppType(appTypeText);
}

tgParam::tgParam(const tgParam& other) : tgParam()
{
    *this = other;
}

tgParam::~tgParam()
{
    releaseValue();
}

void tgParam::releaseValue()
{
    if (type == tgcStringParamType) {
        delete[] value.stringVal;
    } else if (type == tgcAppParamType) {
        delete[] value.appVal;
        delete[] appType;
        appType = nullptr;
        appSize = 0;
    }
    value.doubleVal = 0;
    type = tgcIntParamType;
}

tgParam& tgParam::operator=(const tgParam& other)
{
    if (this == &other) {
        return *this;
    }
    name = other.name;
    switch (other.type) {
    case tgcIntParamType:
        setIntVal(other.value.intVal);
        break;
    case tgcFloatParamType:
        setFloatVal(other.value.floatVal);
        break;
    case tgcStringParamType:
        setStringVal(other.value.stringVal);
        break;
    case tgcAppParamType:
        setAppVal(other.appSize, other.value.appVal);
        setAppType(other.appType);
        break;
    case tgcDoubleParamType:
        setDoubleVal(other.value.doubleVal);
        break;
    case tgcBooleanParamType:
        setBooleanVal(other.value.intVal);
        break;
    case tgcTimeParamType:
        setTimeVal(other.value.timeVal);
        break;
    }
    return *this;
}

static void checkType(tgParamTypeEnum have, tgParamTypeEnum want)
{
    if (have != want) {
        throw tgError(tgcParamTypeMismatch);
    }
}

tgInt4 tgParam::getIntVal() const
{
    checkType(type, tgcIntParamType);
    return value.intVal;
}

float tgParam::getFloatVal() const
{
    checkType(type, tgcFloatParamType);
    return value.floatVal;
}

double tgParam::getDoubleVal() const
{
    checkType(type, tgcDoubleParamType);
    return value.doubleVal;
}

tgInt4 tgParam::getBooleanVal() const
{
    checkType(type, tgcBooleanParamType);
    return value.intVal;
}

tgInt8 tgParam::getTimeVal() const
{
    return type == tgcTimeParamType ? value.timeVal : 0;
}

void tgParam::getStringVal(tgString& out) const
{
    checkType(type, tgcStringParamType);
    out = value.stringVal;
}

tgUInt4 tgParam::getAppValSize() const
{
    checkType(type, tgcAppParamType);
    return appSize;
}

void tgParam::getAppVal(tgUInt1* buffer) const
{
    if (type == tgcAppParamType && appSize) {
        std::memcpy(buffer, value.appVal, appSize);
    }
}

void tgParam::getAppType(tgString& out) const
{
    if (type == tgcAppParamType) {
        out = appTypeText();
    }
}

template <class T>
void tgParam::setPlain(T& slot, T v, tgParamTypeEnum kind)
{
    releaseValue();
    slot = v;
    type = kind;
}

void tgParam::setIntVal(tgInt4 v)
{
    setPlain(value.intVal, v, tgcIntParamType);
}

void tgParam::setFloatVal(float v)
{
    setPlain(value.floatVal, v, tgcFloatParamType);
}

void tgParam::setDoubleVal(double v)
{
    setPlain(value.doubleVal, v, tgcDoubleParamType);
}

void tgParam::setBooleanVal(tgInt4 v)
{
    setPlain(value.intVal, v, tgcBooleanParamType);
}

void tgParam::setTimeVal(tgInt8 v)
{
    setPlain(value.timeVal, v, tgcTimeParamType);
}

void tgParam::setStringVal(const char* text)
{
    char* copy = dupText(text);  // text may be this parameter's own
    releaseValue();
    value.stringVal = copy;
    type = tgcStringParamType;
}

void tgParam::setAppVal(tgUInt4 size, const tgUInt1* bytes)
{
    tgUInt1* copy = new tgUInt1[size ? size : 1];
    if (size) {
        std::memcpy(copy, bytes, size);
    }
    if (type == tgcAppParamType) {
        delete[] value.appVal;
    } else {
        releaseValue();
        appType = nullptr;
    }
    value.appVal = copy;
    appSize = size;
    type = tgcAppParamType;
}

void tgParam::setAppType(const char* text)
{
    char* copy = text ? dupText(text) : nullptr;
    if (type == tgcAppParamType) {
        delete[] appType;
    } else {
        releaseValue();
        value.appVal = new tgUInt1[1];
        appSize = 0;
    }
    appType = copy;
    type = tgcAppParamType;
}

int tgParam::operator==(const tgParam& other) const
{
    if (type != other.type || !(name == other.name)) {
        return 0;
    }
    switch (type) {
    case tgcIntParamType:
    case tgcBooleanParamType:
        return value.intVal == other.value.intVal;
    case tgcTimeParamType:
        return value.timeVal == other.value.timeVal;
    case tgcFloatParamType:
        return value.floatVal == other.value.floatVal;
    case tgcDoubleParamType:
        return value.doubleVal == other.value.doubleVal;
    case tgcStringParamType:
        return std::strcmp(value.stringVal, other.value.stringVal) == 0;
    case tgcAppParamType:
        return std::strcmp(appTypeText(), other.appTypeText()) == 0 && appSize == other.appSize &&
               (appSize == 0 || std::memcmp(value.appVal, other.value.appVal, appSize) == 0);
    }
    return 0;
}

// Integer and time values are ordered by comparison, not by subtraction,
// which would wrap for values far apart.
int tgParam::compare(const tgParam& other) const
{
    int c = std::strcmp(name, other.name);
    if (c != 0) {
        return c;
    }
    if (type != other.type) {
        return static_cast<int>(type) - static_cast<int>(other.type);
    }
    switch (type) {
    case tgcIntParamType:
    case tgcBooleanParamType:
        return sign(value.intVal, other.value.intVal);
    case tgcTimeParamType:
        return sign(value.timeVal, other.value.timeVal);
    case tgcFloatParamType: {
        float d = value.floatVal - other.value.floatVal;
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    case tgcDoubleParamType: {
        double d = value.doubleVal - other.value.doubleVal;
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    case tgcStringParamType:
        return std::strcmp(value.stringVal, other.value.stringVal);
    case tgcAppParamType:
        c = std::strcmp(appTypeText(), other.appTypeText());
        if (c != 0) {
            return c;
        }
        if (appSize != other.appSize) {
            return sign(appSize, other.appSize);
        }
        return appSize ? std::memcmp(value.appVal, other.value.appVal, appSize) : 0;
    }
    return 0;
}

tgParamArray::~tgParamArray() {}

bool tgParamArray::operator==(const tgArray<tgParam>& other) const
{
    if (numElements != other.getNumElements()) {
        return false;
    }
    for (tgUInt4 i = 0; i < numElements; i++) {
        const tgParam* match = nullptr;
        for (tgUInt4 j = 0; j < numElements && !match; j++) {
            if (other[j].getName() == elements[i].getName()) {
                match = &other[j];
            }
        }
        if (!match || !(elements[i] == *match)) {
            return false;
        }
    }
    return true;
}

int tgParamArray::find(const tgString& name, tgParam& result) const
{
    for (tgUInt4 i = 0; i < numElements; i++) {
        if (elements[i].getName() == name) {
            result = elements[i];
            return 1;
        }
    }
    return 0;
}

}  // namespace Tesselgrid_4
