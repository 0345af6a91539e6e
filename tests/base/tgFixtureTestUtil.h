// Helpers the fixtures of database objects share: an observer that logs
// every event of an object kind by name.
#pragma once

#include <string>
#include <vector>

#include "tgBaseObservers.h"
#include "tgObserver.h"

namespace tgFixtureTest {

using namespace Tesselgrid_4;

// Logs each event of kind T by its name; modifications with their type
// ("preModify2").
template <class T>
class EventRecorder : public tgVersionedObserver<T, 1u> {
public:
    typedef typename tgObserverTraits<T>::modType M;
    void onPostCreate(T*) override { log.push_back("postCreate"); }
    void onPreDestroy(T*) override { log.push_back("preDestroy"); }
    void onPreModify(T*, M m) override { log.push_back("preModify" + std::to_string(m)); }
    void onPostModify(T*, M m) override { log.push_back("postModify" + std::to_string(m)); }
    void onBeginCreate(tgObject*, unsigned) override { log.push_back("beginCreate"); }
    void onEndCreate(T*, unsigned) override { log.push_back("endCreate"); }
    void onBeginDestroy(T*, unsigned) override { log.push_back("beginDestroy"); }
    void onEndDestroy(tgObject*, unsigned) override { log.push_back("endDestroy"); }
    std::vector<std::string> log;
};

}  // namespace tgFixtureTest
