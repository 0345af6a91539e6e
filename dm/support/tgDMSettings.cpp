#include "tgDMSettings.h"

#include <cstdlib>
#include <cstring>

#include "tgString.h"

namespace Tesselgrid_4 {

namespace {

const char* const variableNames[tgDMSettings::numVariables] = {"TG_USING_MVFS", "TG_DM_STORAGE_SYSTEMS",
                                                               "TG_DM_VC_SYSTEMS"};

// The classes of the kit itself.
const char* const kitStorageSystems[] = {"tgDMFileSys", "tgDMTurbo"};
const char* const kitVCSystems[] = {"tgVCSample"};

struct Setting {
    bool read = false;
    bool set = false;
    tgString value;
};

Setting* settings()
{
    static Setting s[tgDMSettings::numVariables];
    return s;
}

Setting& load(tgDMSettings::Variable v)
{
    Setting& s = settings()[v];
    if (!s.read)
        tgDMSettings::refresh(v);
    return s;
}

// Whether classId is one of the kit's or one of the colon-separated list.
template <size_t N>
bool isListed(const char* classId, const char* const (&kit)[N], tgDMSettings::Variable listVar)
{
    if (!classId || !*classId)
        return false;
    for (const char* k : kit)
        if (std::strcmp(k, classId) == 0)
            return true;
    const char* list = load(listVar).value.getData();
    const size_t n = std::strlen(classId);
    while (*list) {
        const char* end = std::strchr(list, ':');
        const size_t len = end ? size_t(end - list) : std::strlen(list);
        if (len == n && std::strncmp(list, classId, n) == 0)
            return true;
        if (!end)
            break;
        list = end + 1;
    }
    return false;
}

}  // namespace

const char* tgDMSettings::getName(Variable v) { return variableNames[v]; }

bool tgDMSettings::isSet(Variable v) { return load(v).set; }

const tgString& tgDMSettings::getValue(Variable v) { return load(v).value; }

void tgDMSettings::refresh(Variable v)
{
    Setting& s = settings()[v];
    const char* text = ::secure_getenv(variableNames[v]);
    s.set = text != nullptr;
    s.value = text ? text : "";
    s.read = true;
}

bool tgDMSettings::isAllowedStorageSystem(const char* classId)
{
    return isListed(classId, kitStorageSystems, storageSystems);
}

bool tgDMSettings::isAllowedVCSystem(const char* classId) { return isListed(classId, kitVCSystems, vcSystems); }

}  // namespace Tesselgrid_4
