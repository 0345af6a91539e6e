// A storage for window tests that records every map request and can refuse
// requests, so that chunking, halving and the reserve are exercised without
// touching the address space. Granted regions come from a heap block of the
// length asked for.
#pragma once

#include <cstdlib>
#include <functional>
#include <vector>

#include "tgBaseMsgTable.h"
#include "tgException.h"
#include "tgLongMapStorage.h"
#include "tgMsgMatchers.h"

namespace tgTestStorage {

using namespace Tesselgrid_4;

struct tgMapRequest {
    tgUInt8 size;
    tgUInt8 minSize;
    tgUInt8 offset;
};

class tgFakeStorage : public tgLongMapStorage {
public:
    explicit tgFakeStorage(tgUInt8 fullSize) : fullSize(fullSize) {}
    ~tgFakeStorage() override { closeWindows(); }

    // Decides whether a request is granted; all are by default.
    std::function<bool(const tgMapRequest&)> grant = [](const tgMapRequest&) { return true; };
    // When set, a refusal raises the map-failure error instead of returning null.
    bool throwOnRefusal = false;

    std::vector<tgMapRequest> requests;
    int unmaps = 0;
    int finalReports = 0;
    tgUInt8 reportedSize = 0;

    unsigned char* map(tgUInt8& size, tgUInt8 minSize, tgFileOffset& offset, void*, int) override {
        tgMapRequest r{size, minSize, offset};
        requests.push_back(r);
        if (!grant(r)) {
            if (throwOnRefusal) throw tgError(getMapFailedErrorId(), "fake", "refused");
            return nullptr;
        }
        tgUInt8 length = size ? size : fullSize - offset;
        size = length;
        return static_cast<unsigned char*>(std::calloc(length ? length : 1, 1));
    }
    void unmap(unsigned char* region, tgUInt8) override {
        if (!region) return;
        ++unmaps;
        std::free(region);
    }
    tgUInt8 getFullSize() const override { return fullSize; }
    tgUInt4 getMapFailedErrorId() const override { return 176; }
    void reportMapFailedError(tgUInt8 size) const override {
        auto* self = const_cast<tgFakeStorage*>(this);
        ++self->finalReports;
        self->reportedSize = size;
        throw tgError(tgcUnableToMapFile, "fake", "final");
    }

    tgUInt8 fullSize;
};

}  // namespace tgTestStorage
