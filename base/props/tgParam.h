// Parameters: named values of one of seven kinds, owned by the caller, and
// lists of them. They carry the parameters of parameterised masters, via
// variants and other objects that keep parameter lists; parameter tables store
// them in a database.
#pragma once

#include "tgArray.h"
#include "tgString.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

enum tgParamTypeEnum : tgUInt4 {
    tgcIntParamType = 0,
    tgcFloatParamType = 1,
    tgcStringParamType = 2,
    tgcAppParamType = 3,
    tgcDoubleParamType = 4,
    tgcBooleanParamType = 5,
    tgcTimeParamType = 6
};

class tgParamType {
public:
    tgParamType(tgParamTypeEnum value = tgcIntParamType) : value(value) {}
    // Only the seven kind names are accepted (case-sensitive); error 72.
    tgParamType(const tgString& name);

    operator tgParamTypeEnum() const { return value; }
    const tgString& getName() const;

private:
    static const tgString names[7];
    tgParamTypeEnum value;
};

class tgParam {
public:
    tgParam();
    tgParam(const tgString& name, tgInt4 value);
    tgParam(const tgString& name, float value);
    tgParam(const tgString& name, const char* value);
    tgParam(const tgString& name, double value);
    tgParam(const tgString& name, const char* appType, tgUInt4 size, const tgUInt1* bytes);
    tgParam(const tgParam& other);
    ~tgParam();

    tgParam& operator=(const tgParam& other);

    const tgString& getName() const { return name; }
    void setName(const tgString& newName) { name = newName; }
    tgParamTypeEnum getType() const { return type; }

    // Each getter of another kind's value throws error 213.
    tgInt4 getIntVal() const;
    float getFloatVal() const;
    double getDoubleVal() const;
    tgInt4 getBooleanVal() const;
    // The time value; 0 for a parameter of another kind.
    tgInt8 getTimeVal() const;
    void getStringVal(tgString& value) const;
    tgUInt4 getAppValSize() const;
    // Copies getAppValSize() bytes; nothing for another kind.
    void getAppVal(tgUInt1* buffer) const;
    // The application type ("" when absent); unchanged for another kind.
    void getAppType(tgString& appType) const;

    void setIntVal(tgInt4 value);
    void setFloatVal(float value);
    void setDoubleVal(double value);
    void setBooleanVal(tgInt4 value);
    void setTimeVal(tgInt8 value);
    void setStringVal(const char* text);
    // Keeps the application type when the parameter already is an
    // application value, so the two setters may come in either order.
    void setAppVal(tgUInt4 size, const tgUInt1* bytes);
    void setAppType(const char* appType);

    // Kind, name and value are equal (floats by IEEE equality).
    int operator==(const tgParam& other) const;
    int operator!=(const tgParam& other) const { return !(*this == other); }
    // Order by name, then kind, then value: negative, zero or positive.
    int compare(const tgParam& other) const;

private:
    void releaseValue();
    // Drops the old value and stores v, a value without storage of its
    // own, in slot (a member of value) as a parameter of the given kind.
    template <class T>
    void setPlain(T& slot, T v, tgParamTypeEnum kind);
    const char* appTypeText() const { return appType ? appType : ""; }

    union {
        tgInt4 intVal;
        float floatVal;
        double doubleVal;
        tgInt8 timeVal;
        char* stringVal;
        tgUInt1* appVal;
    } value;
    tgString name;
    tgParamTypeEnum type;
    char* appType;
    tgUInt4 appSize;
};

class tgParamArray : public tgArray<tgParam> {
public:
    explicit tgParamArray(tgUInt4 size = 0) : tgArray<tgParam>(size) {}
    tgParamArray(const tgParamArray& other) : tgArray<tgParam>(other) {}
    tgParamArray& operator=(const tgParamArray& other)
    {
        tgArray<tgParam>::operator=(other);
        return *this;
    }
    ~tgParamArray() override;

    // Compares by name, not by position: equal counts, and every element
    // finds a parameter of its name in the other array that equals it.
    bool operator==(const tgArray<tgParam>& other) const override;

    // The first element named name (exact) is assigned to result; 1 when
    // found, else 0 with result unchanged.
    int find(const tgString& name, tgParam& result) const;
    using tgArray<tgParam>::find;
};

}  // namespace Tesselgrid_4
