#include "tgParamKeyData.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tgParam.h"
#include "tgParamTbl.h"
#include "tgStringTbl.h"

namespace Tesselgrid_4 {

namespace {

int cmpKeys(const void* a, const void* b)
{
    const tgParam* p = *static_cast<tgParam* const*>(a);
    const tgParam* q = *static_cast<tgParam* const*>(b);
    if (p == q) {
        return 0;
    }
    if (!p) {
        return 1;
    }
    if (!q) {
        return -1;
    }
    if (p->getType() != q->getType()) {
        return p->getType() < q->getType() ? -1 : 1;
    }
    int c = std::strcmp(p->getName(), q->getName());
    return (c > 0) - (c < 0);
}

// Little-endian bytes of a scalar, whatever the host order.
template <class T>
tgUInt4 hashScalar(tgUInt4 seed, T v)
{
    tgUInt8 bits = 0;
    std::memcpy(&bits, &v, sizeof(T));
    tgUInt1 b[8];
    for (tgUInt4 i = 0; i < sizeof(T); i++) {
        b[i] = static_cast<tgUInt1>(bits >> (8 * i));
    }
    return tgParamKeyData::hash(seed, b, sizeof(T));
}

}  // namespace

tgParamKeyData::tgParamKeyData(const tgParamArray& params) : tgParamKeyData()
{
    tgUInt4 n = params.getNumElements();
    setSize(n);
    for (tgUInt4 i = 0; i < n; i++) {
        elements[i] = new tgParam(params[i]);
        numElements = i + 1;
    }
    sort();
}

tgParamKeyData::tgParamKeyData(tgParamTbl* tbl, tgUInt4 first) : tgParamKeyData()
{
    setSize(tbl->getChainLength(first));
    tgParam p;
    for (tgUInt4 i = first; i != tgNullIndex; i = tbl->getNext(i)) {
        tbl->getParam(i, p);
        elements[numElements] = new tgParam(p);
        numElements++;
    }
    sort();
}

tgParamKeyData::tgParamKeyData(tgParamTbl* tbl, tgUInt4 first, tgUInt4, const tgParamArray& params)
    : tgParamKeyData()
{
    const tgUInt4 n = params.getNumElements();
    if (n == 0) {
        return;
    }
    setSize(n);
    tgStringTbl* strings = tbl->getStrings();
    for (tgUInt4 k = 0; k < n; k++) {
        tgUInt8 name = strings->find(params[k].getName());
        for (tgUInt4 i = first; i != tgNullIndex; i = tbl->getNext(i)) {
            if (tbl->getName(i) == name && tbl->getKind(i) == params[k].getType()) {
                elements[k] = new tgParam(params[k]);
                break;
            }
        }
    }
    numElements = n;
    sort();
    for (tgUInt4 k = 0; k < n; k++) {
        if (!elements[k]) {
            setSize(k);
            break;
        }
    }
}

tgParamKeyData::~tgParamKeyData()
{
    deleteElements(elements, numElements);
}

int tgParamKeyData::operator==(const tgParamKeyData& other) const
{
    if (numElements != other.numElements) {
        return 0;
    }
    for (tgUInt4 i = 0; i < numElements; i++) {
        if (!elements[i] || !other.elements[i]) {
            if (elements[i] != other.elements[i]) {
                return 0;
            }
        } else if (!(*elements[i] == *other.elements[i])) {
            return 0;
        }
    }
    return 1;
}

void tgParamKeyData::setSize(tgUInt4 size)
{
    allocSize = size;
    if (size == 0) {
        deleteElements(elements, numElements);
        elements = nullptr;
        numElements = 0;
        return;
    }
    tgParam** fresh = new tgParam*[size]();
    if (!elements) {
        elements = fresh;
        return;
    }
    tgUInt4 keep = numElements < size ? numElements : size;
    for (tgUInt4 i = 0; i < keep; i++) {
        fresh[i] = elements[i];
    }
    delete[] elements;
    elements = fresh;
    numElements = keep;
}

void tgParamKeyData::sort()
{
    if (numElements > 1) {
        std::qsort(elements, numElements, sizeof(tgParam*), cmpKeys);
    }
}

void tgParamKeyData::deleteElements(tgParam** elements, tgUInt4 count)
{
    if (!elements) {
        return;
    }
    for (tgUInt4 i = 0; i < count; i++) {
        delete elements[i];
    }
    delete[] elements;
}

tgUInt4 tgParamKeyData::hash(tgUInt4 seed, const tgUInt1* bytes, tgUInt4 count)
{
    tgUInt4 h = seed;
    for (tgUInt4 i = count; i-- > 0;) {
        h = (h + 733u * bytes[i]) * 1973u;
    }
    return h;
}

// Values that compare equal must hash alike: -0.0 is hashed as +0.0.
tgUInt4 tgParamKeyData::hash(tgUInt4 seed, const tgParam* p)
{
    const tgString& name = p->getName();
    tgUInt4 h = hash(seed, reinterpret_cast<const tgUInt1*>(name.getData()), name.getLength());
    h = hashScalar<tgUInt4>(h, p->getType());
    switch (p->getType()) {
    case tgcIntParamType:
        return hashScalar<tgInt4>(h, p->getIntVal());
    case tgcBooleanParamType:
        return hashScalar<tgInt4>(h, p->getBooleanVal());
    case tgcFloatParamType: {
        float v = p->getFloatVal();
        return hashScalar<float>(h, v == 0.0f ? 0.0f : v);
    }
    case tgcDoubleParamType: {
        double v = p->getDoubleVal();
        return hashScalar<double>(h, v == 0.0 ? 0.0 : v);
    }
    case tgcTimeParamType:
        return hashScalar<tgInt8>(h, p->getTimeVal());
    case tgcStringParamType: {
        tgString s;
        p->getStringVal(s);
        return hash(h, reinterpret_cast<const tgUInt1*>(s.getData()), s.getLength());
    }
    case tgcAppParamType: {
        std::vector<tgUInt1> bytes(p->getAppValSize());
        p->getAppVal(bytes.data());
        return hash(h, bytes.data(), static_cast<tgUInt4>(bytes.size()));
    }
    }
    return h;
}

tgUInt4 tgParamKeyData::hash(const tgParamKeyData& key)
{
    tgUInt4 h = 0;
    for (tgUInt4 i = 0; i < key.numElements; i++) {
        if (key.elements[i]) {
            h = hash(h, key.elements[i]);
        }
    }
    return h;
}

}  // namespace Tesselgrid_4
