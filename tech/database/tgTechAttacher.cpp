#include "tgTechAttacher.h"

#include <algorithm>

#include "tgDMData.h"
#include "tgDatabase.h"
#include "tgLib.h"
#include "tgLibData.h"
#include "tgNativeNS.h"
#include "tgProp.h"
#include "tgScalarProp.h"
#include "tgTech.h"
#include "tgTechData.h"
#include "tgTechDataObserver.h"
#include "tgTechDataPvt.h"
#include "tgTechError.h"
#include "tgTechHeader.h"
#include "tgTechObserver.h"

namespace Tesselgrid_4 {

const char* const tgTechAttacher::propName = "techLibName";

namespace {

tgObserverDispatcher<tgTech>* dispatcher() { return tgObserverDispatcher<tgTech>::ptr(); }

tgLib* handleOf(tgLibData* lib) { return static_cast<tgLib*>(lib->getObject()); }

// The library's management data open for the scope, in mode 'r' or 'a'.
// Closed on every way out; a database that was open in 'r' before an edit
// goes back to 'r'.
class LibDataScope {
public:
    LibDataScope(const tgScalarName& name, char mode)
    {
        tgLibDMData* before = tgLibDMData::find(name);
        prior = before ? before->getMode() : 0;
        db = tgLibDMData::open(name, mode);
    }
    ~LibDataScope()
    {
        if (!db)
            return;
        try {
            if (prior == 'r' && db->getMode() != 'r')
                db->reopen('r');
            db->close();
        } catch (const tgException&) {
        }
    }
    LibDataScope(const LibDataScope&) = delete;
    LibDataScope& operator=(const LibDataScope&) = delete;
    tgLibDMData* get() const { return db; }

private:
    tgLibDMData* db = nullptr;
    char prior = 0;
};

// The attachment property of the management data, or null.
tgProp* findProp(tgLibDMData* db) { return db ? tgProp::find(db, tgString(tgTechAttacher::propName), 0) : nullptr; }

}  // namespace

const tgNativeNS& tgTechAttacher::nameSpace()
{
    static const tgNativeNS ns;
    return ns;
}

bool tgTechAttacher::readAttachment(tgScalarName& name) const
{
    // Read through the same open of the management data that attaching and
    // detaching write through; the open is given back on every path.
    const tgScalarName& libName = lib->getName();
    if (!tgLibDMData::exists(libName))
        return false;
    LibDataScope data(libName, 'r');
    tgProp* p = findProp(data.get());
    if (!p || p->getSubType() != tgcStringPropSubType)
        return false;
    tgString text;
    p->getValue(text);
    name = tgScalarName(nameSpace(), text);
    return true;
}

bool tgTechAttacher::hasAttachment() const
{
    tgScalarName name;
    return readAttachment(name);
}

void tgTechAttacher::getAttachmentValue(tgScalarName& name) const { readAttachment(name); }

tgLibData* tgTechAttacher::getNextAttachedLib() const
{
    tgScalarName name;
    if (!readAttachment(name))
        return nullptr;
    tgLibData* next = tgLibData::find(name);
    return next == lib ? nullptr : next;
}

tgLibData* tgTechAttacher::Walk::next(tgLibData* lib)
{
    tgLibData* n = tgTechAttacher(lib).getNextAttachedLib();
    if (!n || std::find(passed.begin(), passed.end(), n) != passed.end())
        return nullptr;
    passed.push_back(n);
    return n;
}

tgLibData* tgTechAttacher::getAttachedLib() const
{
    if (tgTechData::getLocalTechFileIndex(lib) != tgNullIndex || !hasAttachment())
        return nullptr;
    Walk walk(lib);
    for (tgLibData* l = walk.next(lib); l; l = walk.next(l))
        if (tgTechData::getLocalTechFileIndex(l) != tgNullIndex || !tgTechAttacher(l).hasAttachment())
            return l;
    return nullptr;
}

tgTechData* tgTechAttacher::getAttachedTech(const tgScalarName& name)
{
    tgLibData* l = tgLibData::find(name);
    return l ? tgTechData::find(l) : nullptr;
}

void tgTechAttacher::findAttachedLibs(const tgTechData* tech)
{
    libs.clear();
    libs.push_back(lib);
    for (tgUInt4 i = 0; i < tgDatabase::getRegistrySize(); i++) {
        tgDatabase* db = tgDatabase::getRegistered(i);
        if (!db || db->getType() != tgcLibDBType || db == lib)
            continue;
        tgLibData* l = static_cast<tgLibData*>(db);
        if (tgTechData::find(l) != tech)
            continue;
        tgTechAttacher other(l);
        if (other.hasAttachment() && other.getAttachedLib() == lib)
            libs.push_back(l);
    }
}

void tgTechAttacher::attachToLibs(tgTechData* tech)
{
    for (tgLibData* l : libs) {
        tgTechData::bindLib(l, tech);
        tgTechDataObserver::notifyAttachObservers(l);
    }
    tech->updateUsedInAttach();
}

void tgTechAttacher::detachFromLibs(tgTechData* tech)
{
    // Held while the libraries go, so that the last header to let go of it
    // does not purge it under the walk.
    tech->addOpenCount(1);
    struct Hold {
        tgTechData* tech;
        ~Hold() { tech->addOpenCount(-1); }
    } hold{tech};
    for (tgLibData* l : libs) {
        if (tgTechData::find(l) != tech)
            continue;
        tgTechData::unbindLib(l);
        tgTechDataObserver::notifyDetachObservers(l);
    }
    if (tech->getOpenCount() > 1)
        tgTechData::updateUsedInDetach(tech);
}

void tgTechAttacher::addAttachment(const tgScalarName& name)
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPreAttachObservers(handleOf(lib), name);
    tgTechData* tech = getAttachedTech(name);
    if (tech)
        findAttachedLibs(nullptr);
    {
        LibDataScope data(lib->getName(), 'a');
        if (!data.get())
            throw tgTechError(tgcCannotSetTechAttachment);
        tgString text;
        name.get(nameSpace(), text);
        tgStringProp::create(data.get(), tgString(propName), text);
        data.get()->save();
        // A library attached to itself, or through a chain back to itself,
        // reaches no technology.
        if (tech && tech->getLibData() != lib && getAttachedLib() == tech->getLibData())
            attachToLibs(tech);
    }
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPostAttachObservers(handleOf(lib), name);
}

void tgTechAttacher::removeAttachment()
{
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPreDetachObservers(handleOf(lib));
    tgTechData* tech = tgTechData::find(lib);
    if (tech && tech->getLibData() == lib)
        tech = nullptr;
    {
        LibDataScope data(lib->getName(), 'a');
        if (!data.get())
            throw tgTechError(tgcCannotRemoveTechAttachment);
        if (tgProp* p = findProp(data.get()))
            p->destroy();
        data.get()->save();
        if (tech) {
            findAttachedLibs(tech);
            detachFromLibs(tech);
        }
    }
    if (tgObserverDispatcher<tgTech>* d = dispatcher())
        d->dispatchPostDetachObservers(handleOf(lib));
}

void tgTechAttacher::attach(const tgScalarName& name)
{
    if (hasAttachment())
        removeAttachment();
    addAttachment(name);
}

void tgTechAttacher::detach()
{
    if (!hasAttachment())
        throw tgTechError(tgcDetachNoAttachment, tgTechLibText(lib).getData());
    removeAttachment();
}

}  // namespace Tesselgrid_4
