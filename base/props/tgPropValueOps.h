// How the numeric property kinds (plain and range) store, show and record
// one number: integer, float, double and time (64-bit seconds since the
// epoch). Used by the value sub-tables only.
#pragma once

#include <cstring>
#include <ctime>

#include "tgBaseMsgs.h"
#include "tgException.h"
#include "tgString.h"
#include "tgTypes.h"
#include "tgUndoStack.h"
#include "tgVarMemTbl.h"

namespace Tesselgrid_4 {

template <class T>
struct tgPropNumberOps;

template <>
struct tgPropNumberOps<int> {
    typedef tgVarMemTbl<int> Column;
    static constexpr tgUInt4 rangeMsg = 36;
    static int get(const Column& c, tgUInt4 row) { return c[row]; }
    static void set(Column& c, tgUInt4 row, int v) { c[row] = v; }
    static void text(int v, tgString& s) { s.format(128, "%d", v); }
    static void save(tgUndoData* d, int v) { d->addUInt4(static_cast<tgUInt4>(v)); }
    static int read(tgUndoStack* s) { return static_cast<int>(s->readUInt4()); }
    static bool inRange(int lo, int v, int hi) { return !(v < lo || v > hi); }
    [[noreturn]] static void throwRange(int v, const char* name, int lo, int hi) { throw tgError(36, v, name, lo, hi); }
};

template <>
struct tgPropNumberOps<float> {
    typedef tgVarMemTbl<float> Column;
    static float get(const Column& c, tgUInt4 row) { return c[row]; }
    static void set(Column& c, tgUInt4 row, float v) { c[row] = v; }
    static void text(float v, tgString& s) { s.format(128, "%.6g", static_cast<double>(v)); }
    static void save(tgUndoData* d, float v)
    {
        tgUInt4 bits;
        std::memcpy(&bits, &v, 4);
        d->addUInt4(bits);
    }
    static float read(tgUndoStack* s)
    {
        tgUInt4 bits = s->readUInt4();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // NaN never fails: both comparisons are false.
    static bool inRange(float lo, float v, float hi) { return !(v < lo || v > hi); }
    [[noreturn]] static void throwRange(float v, const char* name, float lo, float hi)
    {
        throw tgError(37, static_cast<double>(v), name, static_cast<double>(lo), static_cast<double>(hi));
    }
};

template <>
struct tgPropNumberOps<double> {
    typedef tgVarMemTbl<double> Column;
    static double get(const Column& c, tgUInt4 row) { return c[row]; }
    static void set(Column& c, tgUInt4 row, double v) { c[row] = v; }
    static void text(double v, tgString& s) { s.format(128, "%.6g", v); }
    static void save(tgUndoData* d, double v) { d->addDouble(v); }
    static double read(tgUndoStack* s) { return s->readDouble(); }
    static bool inRange(double lo, double v, double hi) { return !(v < lo || v > hi); }
    [[noreturn]] static void throwRange(double v, const char* name, double lo, double hi)
    {
        throw tgError(37, v, name, lo, hi);
    }
};

// Message 36 with 64-bit numbers shown in full: the base text with each
// integer conversion widened.
class tgWideRangeError : public tgError {
public:
    tgWideRangeError(long v, const char* name, long lo, long hi) : tgError(36, 0, name, 0, 0)
    {
        tgString f;
        const char* src = tgGetBaseMsg(36).getData();
        for (const char* p = src; *p; p++) {
            if (p[0] == '%' && p[1] == 'd') {
                f += "%ld";
                p++;
            } else {
                f += *p;
            }
        }
        msg.format(f.getData(), v, name, lo, hi);
    }
};

template <>
struct tgPropNumberOps<long> {
    typedef tgVarMemTbl<unsigned long long> Column;
    static long get(const Column& c, tgUInt4 row) { return static_cast<long>(c[row]); }
    static void set(Column& c, tgUInt4 row, long v) { c[row] = static_cast<unsigned long long>(v); }
    // The local-time ctime text with its newline; empty when the platform
    // cannot render the value.
    static void text(long v, tgString& s)
    {
        time_t t = static_cast<time_t>(v);
        char buf[64];
        const char* c = ctime_r(&t, buf);
        s = c ? c : "";
    }
    static void save(tgUndoData* d, long v) { d->addUInt8(static_cast<tgUInt8>(v)); }
    static long read(tgUndoStack* s) { return static_cast<long>(s->readUInt8()); }
    static bool inRange(long lo, long v, long hi) { return !(v < lo || v > hi); }
    [[noreturn]] static void throwRange(long v, const char* name, long lo, long hi)
    {
        throw tgWideRangeError(v, name, lo, hi);
    }
};

}  // namespace Tesselgrid_4
