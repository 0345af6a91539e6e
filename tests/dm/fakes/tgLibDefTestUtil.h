// What the library-definition tests share: files written and read whole,
// a recorder of load warnings, and the members of a list as text.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tgDMAttr.h"
#include "tgDMTestUtil.h"
#include "tgLibDefList.h"
#include "tgLibDefListObserver.h"

namespace tgDMTest {

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Warning {
    const tgLibDefList* list;
    std::string text;
    int type;
};

// Records every load warning while it lives.
class WarningRecorder : public tgVersionedObserver<tgLibDefList, 1u> {
public:
    bool onLoadWarnings(tgLibDefList* list, const tgString& text, tgLibDefListWarningTypeEnum type) override
    {
        warnings.push_back({list, text.getData(), static_cast<int>(type)});
        return true;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const Warning& w : warnings)
            t.push_back(w.text);
        return t;
    }
    std::vector<Warning> warnings;
};

// The members of a list, one line each: "DEF name path [writePath] mode
// attr=value..." or "REF path".
inline std::vector<std::string> describe(const tgLibDefList* list)
{
    std::vector<std::string> out;
    tgIter<tgLibDefListMem> it(list->getMembers());
    while (tgLibDefListMem* m = it.getNext()) {
        std::string line;
        if (m->getTypeNumber() == tgcLibDefType) {
            const tgLibDef* d = static_cast<const tgLibDef*>(m);
            tgScalarName n;
            tgString path, writePath, text;
            d->getLibName(n);
            n.get(text);
            d->getLibPath(path);
            d->getLibWritePath(writePath);
            line = std::string("DEF ") + text.getData() + " " + path.getData();
            if (writePath != path)
                line += std::string(" wp=") + writePath.getData();
            line += std::string(" ") + d->getLibMode().getName().getData();
            tgDMAttrArray attrs;
            d->getLibAttributes(attrs);
            for (tgUInt4 i = 0; i < attrs.getNumElements(); i++)
                line += std::string(" ") + attrs[i].name.getData() + "=" + attrs[i].value.getData();
        } else {
            tgString path;
            static_cast<const tgLibDefListRef*>(m)->getRefListPath(path);
            line = std::string("REF ") + path.getData();
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace tgDMTest
