#include "tgObjectPage.h"

#include <new>

#include "tgException.h"
#include "tgHashTbl.h"
#include "tgLockSet.h"
#include "tgMemory.h"
#include "tgMemoryError.h"

namespace Tesselgrid_4 {

// The registry of live blocks: block addresses hashed by their four low
// bytes, compared by address.
class tgObjectBlockHashTbl : public tgHashTbl<tgUInt8, tgSTPHashPolicy> {
public:
    explicit tgObjectBlockHashTbl(tgUInt4 n) : tgHashTbl(n) {}

    void hash(tgUInt8 e, tgUInt4& slot, tgUInt4& step) const override { hashAddress(e, getSize(), slot, step); }
    bool compare(tgUInt8 e, const void* key) const override
    {
        tgUInt8 k;
        std::memcpy(&k, key, sizeof k);
        return e == k;
    }
    tgUInt8 calcVMSize() const override { return tgUInt8(getSize()) * 8 + 32; }

    bool contains(tgUInt8 addr) const
    {
        if (!isElement(addr))
            return false;
        tgUInt4 slot, step;
        hashAddress(addr, getSize(), slot, step);
        return lookupSlot(slot, step, &addr) != tgNullIndex;
    }

    // Shrinks a table of more than 32 slots holding fewer entries than a
    // quarter of its slots.
    void minimizeVM()
    {
        tgUInt4 n = getSize();
        tgUInt4 c = getCount();
        if (n <= 32 || c >= n / 4)
            return;
        tgUInt4 target;
        if (c <= 16) {
            target = 32;
        } else {
            target = n / 2;
            while (c < target / 4)
                target /= 2;
        }
        resize(target);
    }

private:
    // Block addresses end in sixteen zero bits: the bits above them are
    // mixed, all of them.
    static void hashAddress(tgUInt8 addr, tgUInt4 size, tgUInt4& slot, tgUInt4& step)
    {
        tgUInt4 h1, h2;
        tgKeyMix::mix(addr >> 16, h1, h2);
        tgSTPHashPolicy::endHash(h1, h2, size, slot, step);
    }
};

namespace {

// The object-page lock: guards the free page list, the empty-block list, the
// registry and the page tables' page arrays. A disabled or not yet made lock
// costs a test.
tgStaticResource<int, tgcObjectPageResource>& pageLock()
{
    static tgStaticResource<int, tgcObjectPageResource>* res = new tgStaticResource<int, tgcObjectPageResource>();
    return *res;
}

struct PageLockGuard {
    PageLockGuard() { pageLock().lock(); }
    ~PageLockGuard() { pageLock().unlock(); }
    PageLockGuard(const PageLockGuard&) = delete;
    PageLockGuard& operator=(const PageLockGuard&) = delete;
};

// Sets up the registry (and registers the lock with its set) when the
// library is loaded, and tears the registry down at process exit.
struct tgBaseStaticSequencer {
    tgBaseStaticSequencer()
    {
        pageLock();
        tgObjectBlock::initStaticMembers();
    }
    ~tgBaseStaticSequencer() { tgObjectBlock::destroyStaticMembers(); }
};

tgBaseStaticSequencer theSequencer;

}  // namespace

tgObjectPageLock::tgObjectPageLock() { pageLock().lock(); }
tgObjectPageLock::~tgObjectPageLock() { pageLock().unlock(); }

// ---------------------------------------------------------------- constants

const tgUInt4 tgObjectBlock::size = tgObjectBlock::initSize();
const uintptr_t tgObjectBlock::mask = ~uintptr_t(tgObjectBlock::initSize() - 1);
const tgUInt4 tgObjectBlock::pagesPerBlock = tgObjectBlock::initSize() / tgObjectPageBase::size;
const tgUInt4 tgObjectBlock::pagesPerBlockShift = 9;

tgFreeObjectPage* tgFreeObjectPage::firstPage = nullptr;
tgUInt4 tgFreeObjectPage::numPages = 0;
tgObjectBlock* tgObjectBlock::firstEmpty = nullptr;
tgUInt4 tgObjectBlock::numEmpty = 0;
tgObjectBlockHashTbl* tgObjectBlock::hashTbl = nullptr;

// ---------------------------------------------------------------- tgObjectPage

tgObjectPage::tgObjectPage(tgUInt4 header, tgDatabase* db, tgDataTbl* tbl, tgUInt4 first, tgUInt2 base)
    : header(header), firstIndex(first), database(db), dataTbl(tbl), typeBase(base), slots()
{
}

tgObjectPage* tgObjectPage::alloc(tgDatabase* db, tgDataTbl* tbl, tgUInt4 firstIndex, tgUInt2 typeBase)
{
    tgFreeObjectPage* fp = tgFreeObjectPage::alloc();
    tgUInt4 kept = loadU4(fp->getAddress()) & numUsedPagesMask;
    void* where = fp;
    fp->~tgFreeObjectPage();
    tgObjectPage* page = new (where) tgObjectPage(kept | validMask, db, tbl, firstIndex, typeBase);
    tgObjectBlock::of(page->getAddress())->addPage();
    return page;
}

void tgObjectPage::free()
{
    tgObjectBlock::of(getAddress())->removePage();
    tgUInt4 kept = loadU4(getAddress()) & numUsedPagesMask;
    void* where = this;
    this->~tgObjectPage();
    tgFreeObjectPage* fp = new (where) tgFreeObjectPage(kept);
    fp->free();
}

void tgObjectPage::minimizeVM() { tgObjectBlock::minimizeVM(); }

tgUInt8 tgObjectPage::calcVMSize()
{
    PageLockGuard guard;
    tgUInt8 n = tgUInt8(tgFreeObjectPage::numPages) * size;
    if (tgObjectBlock::hashTbl)
        n += tgObjectBlock::hashTbl->calcVMSize();
    return n;
}

// ---------------------------------------------------------------- tgFreeObjectPage

tgFreeObjectPage::tgFreeObjectPage(tgUInt4 header)
    : header(header), prev(nullptr), next(nullptr), prevEmpty(nullptr), nextEmpty(nullptr)
{
}

tgFreeObjectPage* tgFreeObjectPage::alloc()
{
    if (!firstPage)
        tgObjectBlock::alloc();
    tgFreeObjectPage* p = firstPage;
    tgObjectBlock* block = tgObjectBlock::of(p->getAddress());
    if (block->isEmpty())
        block->removeEmpty();
    p->remove();
    return p;
}

void tgFreeObjectPage::free()
{
    add();
    tgObjectBlock* block = tgObjectBlock::of(getAddress());
    if (block->isEmpty())
        block->free();
}

void tgFreeObjectPage::add()
{
    prev = nullptr;
    next = firstPage;
    if (firstPage)
        firstPage->prev = this;
    firstPage = this;
    numPages++;
}

void tgFreeObjectPage::remove()
{
    if (prev)
        prev->next = next;
    else
        firstPage = next;
    if (next)
        next->prev = prev;
    prev = nullptr;
    next = nullptr;
    numPages--;
}

// ---------------------------------------------------------------- tgObjectBlock

// Aligned allocation and its matching deallocation; a failure is the
// library's memory error. Neither is inlined into the new-expressions of
// this file, so that the compiler pairs the class's own functions (inlined,
// it would compare the class's allocation with the global deallocation).
[[gnu::noinline]] void* tgObjectBlock::operator new(size_t n)
{
    void* p = ::operator new(n, std::align_val_t(initSize()), std::nothrow);
    if (!p)
        throw tgMemoryErrorFactory::get(64, n);
    return p;
}

[[gnu::noinline]] void tgObjectBlock::operator delete(void* p)
{
    ::operator delete(p, std::align_val_t(initSize()), std::nothrow);
}

tgObjectBlock::tgObjectBlock()
{
    if (!hashTbl)
        initStaticMembers();
    hashTbl->add(getAddress());
    for (tgUInt4 k = 0; k < pagesPerBlock; k++) {
        tgFreeObjectPage* p = new (bytes + k * tgObjectPageBase::size) tgFreeObjectPage(0);
        p->add();
    }
}

tgObjectBlock::~tgObjectBlock()
{
    for (tgUInt4 k = 0; k < pagesPerBlock; k++) {
        tgFreeObjectPage* p = reinterpret_cast<tgFreeObjectPage*>(bytes + k * tgObjectPageBase::size);
        p->remove();
        p->~tgFreeObjectPage();
    }
    if (hashTbl)
        hashTbl->remove(getAddress());
}

tgObjectBlock* tgObjectBlock::alloc()
{
    tgObjectBlock* b = new tgObjectBlock;
    b->pushEmpty();
    return b;
}

void tgObjectBlock::free()
{
    if (numEmpty >= maxEmpty)
        destroy();
    else
        pushEmpty();
}

void tgObjectBlock::destroy() { delete this; }

void tgObjectBlock::addPage()
{
    tgUInt4 w = tgObjectPageBase::loadU4(getAddress());
    tgObjectPageBase::storeU4(getAddress(), w + (1u << tgObjectPageBase::numUsedPagesShift));
}

void tgObjectBlock::removePage()
{
    tgUInt4 w = tgObjectPageBase::loadU4(getAddress());
    tgObjectPageBase::storeU4(getAddress(), w - (1u << tgObjectPageBase::numUsedPagesShift));
}

// While a block is empty its first page is free, so its list links are the
// first page's spare pointers.
void tgObjectBlock::pushEmpty()
{
    tgFreeObjectPage* p = firstPageOf();
    p->prevEmpty = nullptr;
    p->nextEmpty = firstEmpty;
    if (firstEmpty)
        firstEmpty->firstPageOf()->prevEmpty = this;
    firstEmpty = this;
    numEmpty++;
}

void tgObjectBlock::removeEmpty()
{
    tgFreeObjectPage* p = firstPageOf();
    if (p->prevEmpty)
        p->prevEmpty->firstPageOf()->nextEmpty = p->nextEmpty;
    else
        firstEmpty = p->nextEmpty;
    if (p->nextEmpty)
        p->nextEmpty->firstPageOf()->prevEmpty = p->prevEmpty;
    p->prevEmpty = nullptr;
    p->nextEmpty = nullptr;
    numEmpty--;
}

void tgObjectBlock::initStaticMembers()
{
    if (!hashTbl)
        hashTbl = new tgObjectBlockHashTbl(32);
}

void tgObjectBlock::destroyStaticMembers()
{
    delete hashTbl;
    hashTbl = nullptr;
}

void tgObjectBlock::minimizeVM()
{
    PageLockGuard guard;
    while (firstEmpty) {
        tgObjectBlock* b = firstEmpty;
        b->removeEmpty();
        b->destroy();
    }
    if (hashTbl)
        hashTbl->minimizeVM();
}

bool tgObjectBlock::isLiveBlock(uintptr_t addr)
{
    PageLockGuard guard;
    return hashTbl && hashTbl->contains(addr & mask);
}

tgUInt4 tgObjectBlock::getRegistrySize()
{
    PageLockGuard guard;
    return hashTbl ? hashTbl->getSize() : 0;
}

tgUInt4 tgObjectBlock::getNumLiveBlocks()
{
    PageLockGuard guard;
    return hashTbl ? hashTbl->getCount() : 0;
}

// ---------------------------------------------------------------- tgObjectPageTbl

tgObjectPageTbl::tgObjectPageTbl(tgDatabase* db, tgDataTbl* tbl, tgType type)
    : database(db), dataTbl(tbl), pages(nullptr), numPages(0), capacity(0),
      typeBase(static_cast<tgUInt2>(static_cast<tgUInt4>(static_cast<tgTypeEnum>(type)) - 1))
{
}

tgObjectPageTbl::~tgObjectPageTbl()
{
    PageLockGuard guard;
    for (tgUInt4 k = 0; k < numPages; k++)
        pages[k]->free();
    tgMemory::free(pages);
}

void tgObjectPageTbl::addPages(tgUInt4 n)
{
    PageLockGuard guard;
    if (capacity < n)
        resize(n);
    while (numPages < n) {
        pages[numPages] = tgObjectPage::alloc(database, dataTbl, numSlotsPerPage * numPages, typeBase);
        numPages++;
    }
}

void tgObjectPageTbl::resize(tgUInt4 n)
{
    tgUInt4 newCap;
    if (n <= 255) {
        newCap = 1;
        while (newCap < n)
            newCap <<= 1;
    } else if (n >= 0xFFFFFF00u) {
        newCap = n;
    } else {
        newCap = (n + step - 1) / step * step;
    }
    PageLockGuard guard;
    tgObjectPage** fresh = static_cast<tgObjectPage**>(tgMemory::get(size_t(newCap) * sizeof(tgObjectPage*)));
    tgUInt4 keep = numPages < newCap ? numPages : newCap;
    if (keep)
        std::memcpy(fresh, pages, size_t(keep) * sizeof(tgObjectPage*));
    tgMemory::free(pages);
    pages = fresh;
    capacity = newCap;
}

tgUInt8 tgObjectPageTbl::calcVMSize() const
{
    return sizeof(*this) + tgUInt8(capacity) * sizeof(tgObjectPage*) + tgUInt8(numPages) * tgObjectPageBase::size;
}

}  // namespace Tesselgrid_4
