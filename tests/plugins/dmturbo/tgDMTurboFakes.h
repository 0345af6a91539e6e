// A stand-in for the access object of the library-management layer, which
// records what the back end reports.
#ifndef TG_DMTURBO_FAKES_H
#define TG_DMTURBO_FAKES_H

#include <string>
#include <vector>

#include "DMObject.h"
#include "IDMAccess.h"
#include "PlugInBase.h"
#include "tgDMTurboObjectNames.h"

namespace tgDMTurboTest {

inline std::string describe(tgPlugIn::IDMObject* object)
{
    tgDMTurbo::ObjectNames names;
    tgDMTurbo::describeObject(object, names);
    if (names.kind == tgDMTurbo::ObjectNames::cFile) {
        std::string name;
        tgDMTurbo::describeFile(object, name, names);
        void* out = nullptr;
        object->queryInterface(tgPlugIn::IID_IDMFile, &out);
        tgCommon::SPtr<tgPlugIn::IDMFile> file(static_cast<tgPlugIn::IDMFile*>(out));
        file->release();
        std::string text = "file " + name + " in";
        for (unsigned i = 0; i < names.count(); ++i)
            text += " " + names.names[i];
        if (names.count() == 0)
            text += " lib";
        if (file->isPrimary())
            text += " primary";
        tgPlugIn::IDMFile* leader = nullptr;
        file->getLeader(leader);
        if (leader) {
            text += " led by " + std::string(leader->getName()->str());
            leader->release();
        }
        return text;
    }
    static const char* kinds[] = {"lib", "cell", "view", "cellview"};
    std::string text = kinds[names.kind];
    for (unsigned i = 0; i < names.count(); ++i)
        text += " " + names.names[i];
    return text;
}

// Records every report as a line of text.
class FakeAccess : public tgCommon::PlugInBase<tgPlugIn::IDMAccess> {
public:
    FakeAccess() : m_lib(new tgPlugIn::DMLib("lib")) {}

    void add(tgPlugIn::IDMObject* object, bool onlyIfMissing) override
    {
        calls.push_back(std::string(onlyIfMissing ? "add " : "load ") + describe(object));
    }
    void addLeader(tgPlugIn::IDMFile* follower) override { calls.push_back("leader " + describe(follower)); }
    void create(tgPlugIn::IDMObject*) override {}
    void destroy(tgPlugIn::IDMObject* object) override { calls.push_back("destroy " + describe(object)); }
    void getMappedName(uint32_t, const char*, uint32_t, tgCommon::IString*& out) override { out = nullptr; }
    tgCommon::SPtr<tgPlugIn::IDMLib> getDMLib() override { return m_lib; }

    std::vector<std::string> calls;

private:
    tgCommon::SPtr<tgPlugIn::IDMLib> m_lib;
};

}  // namespace tgDMTurboTest

#endif
