#include "tgScanTable.h"

namespace tgDMFileSys {

std::string tgTextOf(const tgPlugIn::StringResult& text)
{
    return text && text->str() ? std::string(text->str()) : std::string();
}

tgScanKey tgScanKey::make(const std::string& a, const std::string& b, const std::string& c)
{
    tgCommon::HashFunction<std::string> h;
    tgScanKey key;
    key.first = a;
    key.second = b;
    key.third = c;
    key.hash = h(a) + (b.empty() ? 0 : h(b)) + (c.empty() ? 0 : h(c));
    return key;
}

tgScanKey tgScanKey::of(tgPlugIn::ICell* cell)
{
    return make(tgTextOf(cell->getName()));
}

tgScanKey tgScanKey::of(tgPlugIn::IView* view)
{
    return make(tgTextOf(view->getName()), tgTextOf(view->getViewType()));
}

tgScanKey tgScanKey::of(tgPlugIn::ICellView* cellView)
{
    return make(tgTextOf(cellView->getCellName()), tgTextOf(cellView->getViewName()),
                tgTextOf(cellView->getViewType()));
}

tgScanKey tgScanKey::of(tgPlugIn::IDMFile* file)
{
    return make(tgTextOf(file->getName()));
}

}  // namespace tgDMFileSys
