#include "tgDMTurboFileNameRec.h"

#include "tgDMTurboObjectNames.h"

namespace tgDMTurbo {

FileNameRec::FileNameRec(const ObjectNames& owner, const std::string& file) : m_file(file)
{
    switch (owner.kind) {
    case ObjectNames::cCell:
        m_cell = owner.names[0];
        break;
    case ObjectNames::cView:
        m_view = owner.names[0];
        m_viewType = owner.names[1];
        break;
    case ObjectNames::cCellView:
        m_cell = owner.names[0];
        m_view = owner.names[1];
        m_viewType = owner.names[2];
        break;
    default:
        break;
    }
}

FileNameRec::FileNameRec(tgPlugIn::IDMFile* file)
{
    std::string name;
    ObjectNames owner;
    describeFile(file, name, owner);
    *this = FileNameRec(owner, name);
}

uint32_t FileNameRec::hash() const
{
    tgCommon::HashFunction<std::string> h;
    return h(m_cell) ^ h(m_view) ^ h(m_viewType) ^ h(m_file);
}

}  // namespace tgDMTurbo
