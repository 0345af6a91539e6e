#include "tgDMTurboAction.h"

#include <string>

#include "IDMObject.h"
#include "ProcInfo.h"
#include "tgDMTurboComponents.h"
#include "tgDMTurboObjectNames.h"
#include "tgDMTurboStringTbl.h"
#include "tgPlugInError.h"

namespace tgDMTurbo {

namespace {

uint8_t fileLayout(tgPlugIn::IDMFile* file, const ObjectNames& owner)
{
    uint8_t layout = cLayoutFile | static_cast<uint8_t>(owner.count());
    if (file->isPrimary())
        layout |= cLayoutPrimary;
    if (file->isLeader())
        layout |= cLayoutLeader;
    return layout;
}

}  // namespace

Action::Action(tgPlugIn::IDMFile* file, char operation, StringTbl& strings, uint32_t number,
               const tgCommon::ProcInfo* process)
    : m_operation(operation), m_layout(0), m_words{}
{
    std::string name;
    ObjectNames owner;
    describeFile(file, name, owner);
    unsigned n = 0;
    m_words[n++] = strings[name];
    if (operation == 'l') {
        tgPlugIn::IDMFile* leader = nullptr;
        file->getLeader(leader);
        tgCommon::SPtr<tgPlugIn::IDMFile> held = adopt(leader);
        if (leader) {
            std::string leaderName;
            ObjectNames leaderOwner;
            describeFile(leader, leaderName, leaderOwner);
            m_words[n++] = strings[leaderName];
            owner = leaderOwner;
            m_layout = fileLayout(leader, leaderOwner);
        } else {
            m_layout = fileLayout(file, owner) & ~cLayoutFile;
        }
    } else {
        m_layout = fileLayout(file, owner);
        if (operation == 'a') {
            m_words[n++] = number;
        } else if (operation == 'g' || operation == 'c') {
            std::string identity;
            if (process)
                identity = std::string(process->getHostName()) + ":" + std::to_string(process->getId());
            m_words[n++] = strings[identity];
        }
    }
    for (unsigned i = 0; i < owner.count(); ++i)
        m_words[n++] = strings[owner.names[i]];
}

Action::Action(char operation, const ObjectNames& object, StringTbl& strings)
    : m_operation(operation), m_layout(static_cast<uint8_t>(object.count())), m_words{}
{
    for (unsigned i = 0; i < object.count(); ++i)
        m_words[i] = strings[object.names[i]];
}

Action::Action(char operation, uint8_t layout, const uint32_t* words) : m_operation(operation), m_layout(layout), m_words{}
{
    unsigned n = getNumStr(operation, layout);
    for (unsigned i = 0; i < n; ++i)
        m_words[i] = words[i];
}

unsigned Action::getNumStr(char operation, uint8_t layout)
{
    unsigned n = layout & cLayoutKindMask;
    bool file = (layout & cLayoutFile) != 0;
    if (operation == 'l')
        return n + 1 + (file ? 1 : 0);
    if (!file)
        return n;
    if (operation == 'a' || operation == 'c' || operation == 'g')
        return n + 2;
    return n + 1;
}

bool Action::isNumberWord(char operation, uint8_t layout, unsigned i)
{
    return operation == 'a' && (layout & cLayoutFile) && i == 1;
}

}  // namespace tgDMTurbo
