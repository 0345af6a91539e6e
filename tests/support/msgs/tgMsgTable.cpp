#include "tgMsgTable.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace tgTest {

namespace {

std::mutex& registryLock()
{
    static std::mutex m;
    return m;
}

std::vector<const tgMsgTable*>& registry()
{
    static std::vector<const tgMsgTable*> tables;
    return tables;
}

}  // namespace

std::string tgTypeName(const std::type_info& t)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

const char* tgCarrierName(tgMsgCarrier c)
{
    switch (c) {
    case tgMsgCarrier::none: return "nothing";
    case tgMsgCarrier::library: return "library exception";
    case tgMsgCarrier::component: return "component exception";
    case tgMsgCarrier::status: return "component status";
    case tgMsgCarrier::standard: return "standard exception";
    case tgMsgCarrier::unknown: break;
    }
    return "unknown exception";
}

tgMsgTable::tgMsgTable(const char* library, tgMsgCarrier carrier, std::vector<tgMsgRow> rows, Translator translate,
                       TextOf text)
    : lib(library), how(carrier), all(std::move(rows)), translator(translate), textOf(text)
{
    std::lock_guard<std::mutex> hold(registryLock());
    registry().push_back(this);
}

const tgMsgRow* tgMsgTable::find(uint32_t id) const
{
    // Tables run in identifier order from their first row, mostly without
    // gaps: try the direct position first.
    if (!all.empty() && id >= all.front().id) {
        const uint64_t at = uint64_t(id) - all.front().id;
        if (at < all.size() && all[at].id == id)
            return &all[at];
    }
    for (const tgMsgRow& r : all)
        if (r.id == id)
            return &r;
    return nullptr;
}

const std::vector<const tgMsgTable*>& tgMsgTable::known()
{
    return registry();
}

const tgMsgRow* tgMsgTable::lookUp(tgMsgCarrier c, uint32_t id, const tgMsgTable** table)
{
    std::lock_guard<std::mutex> hold(registryLock());
    for (const tgMsgTable* t : registry()) {
        if (t->carrier() != c)
            continue;
        if (const tgMsgRow* r = t->find(id)) {
            if (table)
                *table = t;
            return r;
        }
    }
    return nullptr;
}

tgThrown tgCatch(const std::function<void()>& f)
{
    tgThrown out;
    try {
        f();
        return out;
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        std::vector<const tgMsgTable*> tables;
        {
            std::lock_guard<std::mutex> hold(registryLock());
            tables = registry();
        }
        for (const tgMsgTable* t : tables)
            if (t->translate(e, out))
                return out;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& s) {
            out.carrier = tgMsgCarrier::standard;
            out.text = s.what();
            out.type = tgTypeName(typeid(s));
        } catch (...) {
            out.carrier = tgMsgCarrier::unknown;
            if (const std::type_info* t = abi::__cxa_current_exception_type())
                out.type = tgTypeName(*t);
        }
    }
    return out;
}

std::string tgDescribe(const tgThrown& t)
{
    if (t.carrier == tgMsgCarrier::none)
        return "nothing";
    std::string out = t.type.empty() ? tgCarrierName(t.carrier) : t.type;
    if (t.carrier == tgMsgCarrier::standard || t.carrier == tgMsgCarrier::unknown)
        return t.text.empty() ? out : out + ": " + t.text;
    const tgMsgTable* table = nullptr;
    const tgMsgRow* row = tgMsgTable::lookUp(t.carrier, t.id, &table);
    out += " ";
    out += row ? row->name : "(no known name)";
    out += " (" + std::to_string(t.id);
    if (table)
        out += std::string(", ") + table->library();
    out += "): " + t.text;
    return out;
}

}  // namespace tgTest
