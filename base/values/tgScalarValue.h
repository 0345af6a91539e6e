// The value kinds that hold one scalar or one range: boolean, integer,
// float, pair of integers, unsigned 64-bit integer, integer range, unsigned
// 64-bit range and string. Every create takes the handle of a database object
// (base errors 137, 12); getters and setters accept only a live value of
// exactly their kind (base error 102).
#pragma once

#include "tgDualInt.h"
#include "tgIntRange.h"
#include "tgRangeType.h"
#include "tgString.h"
#include "tgTypes.h"
#include "tgValue.h"

namespace Tesselgrid_4 {

// The boolean is stored exactly as passed (no reduction to 0 or 1).
class tgBooleanValue : public tgValue {
public:
    static tgBooleanValue* create(tgObject* database, int value);
    int get() const;
    void set(int value);
};

class tgIntValue : public tgValue {
public:
    static tgIntValue* create(tgObject* database, int value);
    int get() const;
    void set(int value);
};

class tgFltValue : public tgValue {
public:
    static tgFltValue* create(tgObject* database, float value);
    float get() const;
    void set(float value);
};

class tgDualIntValue : public tgValue {
public:
    static tgDualIntValue* create(tgObject* database, int first, int second);
    static tgDualIntValue* create(tgObject* database, const tgDualInt& value);
    int getFirst() const;
    int getSecond() const;
    // Modification types 2 and 3.
    void setFirst(int value);
    void setSecond(int value);
};

class tgUInt8Value : public tgValue {
public:
    static tgUInt8Value* create(tgObject* database, unsigned long long value);
    unsigned long long get() const;
    void set(unsigned long long value);
};

class tgIntRangeValue : public tgValue {
public:
    static tgIntRangeValue* create(tgObject* database, const tgIntRange& value);
    void get(tgIntRange& value) const;
    void set(const tgIntRange& value);
};

class tgUInt8RangeValue : public tgValue {
public:
    static tgUInt8RangeValue* create(tgObject* database, const tgUInt8Range& value);
    void get(tgUInt8Range& value) const;
    void set(const tgUInt8Range& value);
};

// The text is kept in the database's string table.
class tgStringValue : public tgValue {
public:
    static tgStringValue* create(tgObject* database, const tgString& value);
    // Base error 222 when the stored reference is not valid in the string
    // table.
    void get(tgString& value) const;
    void set(const tgString& value);
};

}  // namespace Tesselgrid_4
