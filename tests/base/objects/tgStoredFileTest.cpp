// Database files written by an earlier build (tests/base/fixtures) read
// back exactly as they were written: each file is opened whole and lazily
// (every table read on first use), everything it holds is walked through
// the public interface into a text, and the text must equal the dump kept
// beside the file. A change to the code that alters what a stored file
// means fails here.
//
// The files are written again (only when the format changes on purpose) by
//   tgBaseTests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Write*'
// with TG_FIXTURE_OUT naming the directory to write to.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tgAppDataTbl.h"
#include "tgAppDef.h"
#include "tgAppObject.h"
#include "tgAppObjectDef.h"
#include "tgAppProp.h"
#include "tgArrayValue.h"
#include "tgBaseInit.h"
#include "tgBaseMsgTable.h"
#include "tgBaseObservers.h"
#include "tgBitMemTbl.h"
#include "tgBox.h"
#include "tgConstraintTestUtil.h"
#include "tgEnumProp.h"
#include "tgException.h"
#include "tgFile.h"
#include "tgFileItems.h"
#include "tgGroup.h"
#include "tgGroupMember.h"
#include "tgGroupTestKind.h"
#include "tgHierProp.h"
#include "tgIntRange.h"
#include "tgIndexMemTbl.h"
#include "tgLongIndexMemTbl.h"
#include "tgLongMapFile.h"
#include "tgLongMapWindow.h"
#include "tgMsgMatchers.h"
#include "tgName.h"
#include "tgNameTbl.h"
#include "tgNativeNS.h"
#include "tgPropTestUtil.h"
#include "tgRangeProp.h"
#include "tgScalarProp.h"
#include "tgScalarValue.h"
#include "tgSparseDataTbl.h"
#include "tgSparseMemTbl.h"
#include "tgStringTbl.h"
#include "tgSubDataTbl.h"
#include "tgTestKinds.h"
#include "tgValueTestUtil.h"
#include "tgVarArrayMemTbl.h"
#include "tgVarMemTbl.h"

using namespace Tesselgrid_4;
using namespace tgTest;

namespace {

// ---------------------------------------------------------------- the dump

std::string hexOf(const unsigned char* p, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; i++) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

template <class T>
std::string textOf(const T& v)
{
    if constexpr (std::is_floating_point_v<T>) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", double(v));
        return b;
    } else if constexpr (std::is_pointer_v<T>) {
        return v ? "ptr" : "null";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else {
        return hexOf(reinterpret_cast<const unsigned char*>(&v), sizeof v);
    }
}

// One column's value of entry i, when its kind is one the dump knows
// (records of plain fields are shown as their bytes).
template <class T>
bool scalarColumn(const tgMemberTbl* m, tgUInt4 i, std::string& out)
{
    if (auto* c = dynamic_cast<const tgVarMemBaseTbl<T>*>(m)) {
        out = textOf((*c)[i]);
        return true;
    }
    return false;
}

template <class T>
bool arrayColumn(const tgMemberTbl* m, tgUInt4 i, std::string& out)
{
    if (auto* c = dynamic_cast<const tgVarArrayMemBaseTbl<T>*>(m)) {
        tgArray<T> a;
        c->get(i, a);
        out = "[";
        for (tgUInt4 k = 0; k < a.getNumElements(); k++)
            out += (k ? "," : "") + textOf(a[k]);
        out += "]";
        return true;
    }
    return false;
}

bool columnValue(const tgMemberTbl* m, tgUInt4 i, std::string& out)
{
    if (auto* c = dynamic_cast<const tgIndexBaseMemTbl*>(m)) {
        out = std::to_string(c->get(i));
        return true;
    }
    if (auto* c = dynamic_cast<const tgLongIndexBaseMemTbl*>(m)) {
        out = std::to_string(c->get(i));
        return true;
    }
    if (auto* c = dynamic_cast<const tgBitMemTbl*>(m)) {
        out = c->get(i) ? "1" : "0";
        return true;
    }
    return scalarColumn<tgUInt4>(m, i, out) || scalarColumn<tgInt4>(m, i, out) || scalarColumn<tgUInt1>(m, i, out) ||
           scalarColumn<tgUInt8>(m, i, out) || scalarColumn<double>(m, i, out) || scalarColumn<float>(m, i, out) ||
           scalarColumn<unsigned long long>(m, i, out) || scalarColumn<tgIntRange>(m, i, out) ||
           arrayColumn<tgUInt4>(m, i, out) || arrayColumn<char>(m, i, out) || arrayColumn<tgInt4>(m, i, out) ||
           arrayColumn<unsigned char>(m, i, out) || arrayColumn<tgStringRef>(m, i, out) ||
           arrayColumn<tgManagedType>(m, i, out) || arrayColumn<tgBox>(m, i, out);
}

class Dumper {
public:
    explicit Dumper(std::ostream& out) : out(out) {}

    // Counts, and every persistent column's value of every live entry.
    void table(const std::string& at, const tgBaseTbl* t, const std::function<bool(tgUInt4)>& live)
    {
        out << at << " id=" << t->getId() << " used=" << t->getNumUsed() << " deleted=" << t->getNumDeleted()
            << " columns=" << t->getNumMemTbls() << "\n";
        for (tgUInt4 c = 0; c < t->getNumMemTbls(); c++) {
            const tgMemberTbl* m = t->getMemTbl(c);
            if (!m)
                continue;
            out << at << " column " << m->getKey() << " persistent=" << m->isPersistent()
                << " holdsData=" << m->holdsData();
            if (!m->isPersistent() || !m->holdsData()) {
                out << "\n";
                continue;
            }
            if (auto* sparse = dynamic_cast<const tgSparseMemTbl*>(m)) {
                sparseColumn(sparse);
                continue;
            }
            std::string v;
            if (t->getNumUsed() && !columnValue(m, 0, v)) {
                out << " (values not listed)\n";
                continue;
            }
            out << ":";
            for (tgUInt4 i = 0; i < t->getNumUsed(); i++) {
                if (!live(i))
                    continue;
                columnValue(m, i, v);
                out << " " << i << "=" << v;
            }
            out << "\n";
        }
    }

    // Which objects of the parent table hold a value (object:slot); the
    // values themselves are read through their definitions.
    void sparseColumn(const tgSparseMemTbl* m)
    {
        out << " sparse dense=" << m->isDense() << " count=" << m->getCount() << ":";
        for (tgUInt4 o = 0; o < m->getParentCount(); o++) {
            const tgUInt4 slot = m->findSparseIndex(o);
            if (slot != tgNullIndex)
                out << " " << o << ":" << slot << (m->hasDefaultValue(slot) ? "d" : "");
        }
        out << "\n";
    }

    void dataTbl(tgUInt4 slot, tgDataTbl* t)
    {
        const std::string at = "slot " + std::to_string(slot);
        out << at << " dataType=" << t->getDataType() << "\n";
        auto live = [t](tgUInt4 i) { return !t->isDeleted(i); };
        table(at, t, live);
        out << at << " flags:";
        for (tgUInt4 i = 0; i < t->getNumUsed(); i++)
            out << " " << t->getFlags(i);
        out << "\n";
        for (tgUInt4 k = 0; k < t->getNumSubTbls(); k++) {
            if (tgSubDataTbl* sub = t->getSubTbl(k))
                table(at + " sub " + std::to_string(k), sub, [sub](tgUInt4 i) { return !sub->isDeletedEntry(i); });
        }
        if (tgSparseDataTbl* sparse = t->getSparseDataTbl())
            table(at + " sparse", sparse, [](tgUInt4) { return true; });
        if (tgAppDataTbl* app = t->getAppDataTbl())
            table(at + " appData", static_cast<tgBaseTbl*>(app), [](tgUInt4) { return true; });
    }

    void strings(const tgStringTbl* s)
    {
        if (!s) {
            out << "strings none\n";
            return;
        }
        out << "strings size=" << s->getUsedSize() << ":";
        for (tgUInt8 at = 0; at < s->getUsedSize();) {
            const char* text = s->getTextUnchecked(at);
            out << " " << at << "='" << text << "'";
            at += std::string(text).size() + 1;
        }
        out << "\n";
    }

    void names(const tgNameTbl* n)
    {
        if (!n) {
            out << "names none\n";
            return;
        }
        out << "names entries=" << n->getNumEntries() << ":";
        for (tgUInt4 e = 0; e < n->getNumEntries(); e++)
            out << " " << unsigned(n->getKindByte(e)) << "/" << n->getValue(e);
        out << "\n";
    }

    void database(tgDatabase& db)
    {
        out << "type=" << db.getType() << " schema=" << db.getSchemaRevOnDisk() << " dataModel=" << db.getDataModelRev()
            << " level=" << db.getFileCompressionLevel() << " compression=" << db.getCompressionWord()
            << " slots=" << db.getNumSlots() << "\n";
        for (tgUInt4 s = 0; s < db.getNumSlots(); s++) {
            if (tgDataTbl* t = db.findDataTbl(s))
                dataTbl(s, t);
        }
        strings(db.createStringTbl());
        names(db.createNameTbl());
    }

private:
    std::ostream& out;
};

// ---------------------------------------------------------------- the files

std::string fixtureDir() { return TG_BASE_FIXTURE_DIR; }

// What a kind adds to the dump through its own interface.
typedef std::function<void(tgDatabase&, std::ostream&)> ExtraDump;

// Opens path as a database of kind DB, whole or lazily, and dumps it.
template <class DB>
std::string readBack(const std::string& path, bool lazy, const ExtraDump& extra = nullptr)
{
    // Lazily: the file is read table by table on first use.
    DB* db = new DB('r');
    db->lazy = lazy;
    std::ostringstream out;
    try {
        db->open(tgString(path.c_str()));
        Dumper(out).database(*db);
        if (extra)
            extra(*db, out);
    } catch (const tgException& e) {
        out << "error " << tgTest::tgDescribe(tgTest::tgThrownOf(e)) << "\n";
    }
    db->purge();
    return out.str();
}

template <class DB>
void write(DB* db, const std::string& path)
{
    db->save(tgString(path.c_str()));
    db->purge();
}

void startUp()
{
    tgInitBaseObservers(30);
    tgInitBaseDB();
    registerTestTypes();
}

tgStringArray listOf(std::initializer_list<const char*> texts)
{
    tgStringArray a;
    for (const char* t : texts)
        a.append(tgString(t));
    return a;
}

tgByteArray bytesOf(const char* text)
{
    tgByteArray a;
    for (const char* c = text; *c; c++)
        a.append(static_cast<unsigned char>(*c));
    return a;
}

// Every table of the file kind, with stored strings and names.
void writeColumns(const std::string& path, tgUInt4 n, tgUInt4 level)
{
    FileDB* db = new FileDB('w');
    fillColumns(*db, n);
    tgNativeNS ns;
    tgNameTbl* names = db->createNameTbl();
    for (const char* text : {"top/alu[3]/carry", "a", "bus[0:7]", "x/y/z", "carry"})
        names->add(tgName(ns, text));
    db->setCompressionLevel(level);
    write(db, path);
}

// Two databases of the file kind appended into one file; the first line
// of the dump gives where each starts.
tgUInt8 appendedStarts[2];

void writeAppended(const std::string& path)
{
    FileDB a('w'), b('w');
    fillColumns(a, 12);
    fillColumns(b, 30);
    tgUInt8 end = 0;
    tgLongMapFile file(tgString(path.c_str()));
    file.open('w');
    {
        tgLongMapWindow window(file);
        tgUInt8 position = 3;
        appendedStarts[0] = a.append(window, position, 4096, 4096);
        position += 1;
        appendedStarts[1] = b.append(window, position, 4096, 4096);
        end = position;
    }
    file.setSize(end);
    file.close();
}

std::string startsLine(const tgUInt8 starts[2])
{
    return "starts " + std::to_string(starts[0]) + " " + std::to_string(starts[1]) + "\n";
}

std::string readAppended(const std::string& path, const std::string& expected, bool lazy)
{
    tgUInt8 starts[2] = {0, 0};
    if (std::sscanf(expected.c_str(), "starts %" SCNu64 " %" SCNu64, &starts[0], &starts[1]) != 2)
        return "no starts in the expected dump\n";
    std::ostringstream out;
    out << startsLine(starts);
    tgFile file(tgString(path.c_str()));
    file.open('r');
    for (tgUInt8 start : starts) {
        FileDB* db = new FileDB('r');
        try {
            db->read(&file, start, lazy ? 0 : 1, 1);
            Dumper(out).database(*db);
        } catch (const tgException& e) {
            out << "error " << tgTest::tgDescribe(tgTest::tgThrownOf(e)) << "\n";
        }
        db->purge();
    }
    file.close();
    return out.str();
}

// Properties of every kind on objects of three domains and on the
// database object, one of them hierarchical with properties of its own.
void propsSetUp()
{
    startUp();
    tgObjectV::regObject(new ItemV(tgPropTest::modType, tgcModDomain), tgPropTest::modType, 1, tgNullIndex);
}

void writeProps(const std::string& path)
{
    tgPropTest::PropDB* db = new tgPropTest::PropDB('w');
    tgPropTest::OwnerTbl* owners = db->owners();
    db->props();
    for (tgUInt4 k = 0; k < 4; k++)
        owners->create();
    tgObject* o = owners->getObject(0, 0);
    tgIntProp::create(o, "int", -7);
    tgFloatProp::create(o, "float", 1.25f);
    tgStringProp::create(o, "string", "a stored text");
    tgDoubleProp::create(o, "double", 2.5e-9);
    tgBooleanProp::create(o, "boolean", 1);
    tgTimeProp::create(o, "time", 1700000000L);
    tgIntRangeProp::create(o, "intRange", 0, 5, 10);
    tgDoubleRangeProp::create(o, "doubleRange", -1.0, 0.5, 1.0);
    tgEnumProp::create(o, "enum", "b", listOf({"a", "b", "c"}));
    tgAppProp::create(o, "app", "myType", bytesOf("payload"));
    tgProp* holder = tgHierProp::create(owners->getObject(1, 1), "holder");
    tgIntProp::create(holder, "inner", 3);
    tgStringProp::create(holder, "innerText", "nested");
    tgIntProp::create(owners->getObject(2, 2), "inModule", 9);
    tgIntProp::create(db->getObject(), "top", 1);
    tgIntProp::create(owners->getObject(3, 0), "gone", 0)->destroy();
    write(db, path);
}

// Groups of each kind with members in order (one led), one in the block
// domain, a destroyed group and a property on a group.
void groupsSetUp()
{
    startUp();
    tgObjectV::regObject(new ItemV(tgGroupTest::modType, tgcModDomain), tgGroupTest::modType, tgGroupTest::objSlot,
                         tgNullIndex);
    tgDatabase::dtIndexMap[tgcWaferDBType][16] = 5;
}

void writeGroups(const std::string& path)
{
    tgGroupTest::GroupDB* db = new tgGroupTest::GroupDB('w');
    tgGroupTest::ObjTbl* objs = db->objs();
    std::vector<tgObject*> o;
    for (tgUInt4 k = 0; k < 6; k++)
        o.push_back(objs->getObject(objs->create(), 0));
    tgGroup* set = tgGroup::create(db->getObject(), "set", tgcSetGroupType, 1, 0, tgcNeverGroupDeleteWhen);
    tgGroup* list = tgGroup::create(db->getObject(), "list", tgcCollectionGroupType, 0, 1, tgcOnLastGroupDeleteWhen);
    tgGroup* again = tgGroup::create(db->getObject(), "list", tgcCollectionGroupType, 0, 1, tgcNeverGroupDeleteWhen);
    for (tgUInt4 k = 0; k < 4; k++)
        tgGroupMember::create(set, o[k], k == 2);
    tgGroupMember::create(list, o[5], 0);
    tgGroupMember::create(list, o[1], 0);
    tgGroupMember::create(list, o[3], 0);
    tgGroupMember::create(again, o[2], 0);
    tgGroupMember::create(tgGroup::create(db->getObject(), "block", tgDomain(tgcBlockDomain), tgcCollectionGroupType, 0,
                                          0, tgcNeverGroupDeleteWhen),
                          o[4], 0);
    tgGroup::create(db->getObject(), "gone", tgcSetGroupType, 0, 0, tgcNeverGroupDeleteWhen)->destroy();
    tgIntProp::create(set, "groupProp", 4);
    write(db, path);
}

// Values of every kind, some owned by holders, one destroyed.
void writeValues(const std::string& path)
{
    tgValueTest::HolderDB* db = new tgValueTest::HolderDB('w');
    db->values();
    tgObject* top = db->getObject();
    tgBooleanValue::create(top, 2);
    tgIntValue::create(top, -5);
    tgFltValue::create(top, 1.5f);
    tgDualIntValue::create(top, 3, 4);
    tgUInt8Value::create(top, 0x123456789ABCDEFull);
    tgIntRangeValue::create(top, tgIntRange(tgcClosedRangeType, 1, 9));
    tgStringValue::create(top, "a stored text");
    tgBoxArray boxes;
    boxes.append(tgBox(0, 0, 10, 20));
    boxes.append(tgBox(-5, -5, 5, 5));
    tgBoxArrayValue::create(top, boxes);
    tgValueArray members;
    members.append(tgIntValue::create(top, 1));
    members.append(tgStringValue::create(top, "member"));
    tgValueArrayValue::create(top, members);
    db->holders()->create(tgIntValue::create(top, 42));
    tgIntValue::create(top, 0)->destroy();
    write(db, path);
}

// Constraints with parameters, named and hard ones, a constraint group
// with members, a feature table and the group definitions.
void constraintsSetUp()
{
    startUp();
    tgDatabase::dtIndexMap[tgcDesignDBType][12] = tgConstraintTest::featureSlot;
    tgDatabase::dtIndexMap[tgcDesignDBType][17] = tgConstraintTest::groupDefSlot;
}

void writeConstraints(const std::string& path)
{
    using tgConstraintTest::ConstraintFixture;
    tgConstraintTest::ConstraintDB* db = new tgConstraintTest::ConstraintDB('w');
    tgConstraintParamArray params;
    params.append(tgConstraintParam::create(ConstraintFixture::paramDef(tgcDistanceConstraintParamType), db->intValue(11)));
    params.append(tgConstraintParam::create(ConstraintFixture::paramDef(tgcNumCutsConstraintParamType), db->intValue(12)));
    tgSimpleConstraint* a =
        tgSimpleConstraint::create(ConstraintFixture::pitchDef(), tgString("first"), db->intValue(1), 1, &params);
    a->setID(tgString("ID"));
    a->setDescription(tgString("about it"));
    tgSimpleConstraint* b = tgSimpleConstraint::create(ConstraintFixture::offsetDef(), db->intValue(2), 0, nullptr);
    tgSimpleConstraint::create(ConstraintFixture::pitchDef(), db->intValue(3), 0, nullptr)->destroy();
    tgConstraintGroup* g = tgConstraintGroup::create(db->top(), tgString("rules"), 0);
    tgConstraintGroupMem::create(g, a, 0);
    tgConstraintGroupMem::create(g, b, 0);
    tgConstraintGroup* h = tgConstraintGroup::create(db->top(), tgString("either"), 1, tgcOrConstraintGroupOperator);
    tgConstraintGroupMem::create(h, g, 0);
    write(db, path);
}

// Application values of several kinds on items of two tables and on the
// application objects of two definitions.
void appSetUp() { startUp(); }

struct AppDefs {
    tgAppDef* num;
    tgAppDef* text;
    tgAppDef* ratio;
    tgAppDef* flag;
    tgAppDef* ptr;
    tgAppDef* data;
    tgAppDef* onNet;
    tgAppObjectDef* net;
    tgAppObjectDef* pin;
};

AppDefs appDefs()
{
    const tgDomain none(tgcNoDomain);
    const tgUInt4 wafer = tgcWaferDBType;
    static const unsigned char dataDefault[4] = {1, 2, 3, 4};
    AppDefs d{};
    d.net = tgAppObjectDef::get("net");
    d.pin = tgAppObjectDef::get("pin");
    d.num = tgAppDef::getInt("num", wafer, 0, none, 1, 7);
    d.text = tgAppDef::getString("text", wafer, 0, none, 1, "");
    d.ratio = tgAppDef::getDouble("ratio", wafer, 4, none, 1, 0.0);
    d.flag = tgAppDef::getBoolean("flag", wafer, 4, none, 1, 0);
    d.ptr = tgAppDef::getIntra("ptr", wafer, 0, none, 1);
    d.data = tgAppDef::getData("data", wafer, 0, none, 1, 4, dataDefault);
    d.onNet = tgAppDef::getString("onNet", wafer, 0, none, 1, "", d.net);
    return d;
}

void writeApp(const std::string& path)
{
    AppDefs d = appDefs();
    AppDB* db = new AppDB('w');
    for (tgUInt4 k = 0; k < 8; k++) {
        db->items(0)->create(0, tgInt4(k));
        db->items(4)->create(0, tgInt4(k));
    }
    ItemTbl* items = db->items(0);
    for (tgUInt4 k = 0; k < 8; k += 2)
        d.num->setInt(items->getObject(k), tgInt4(k * 3));
    d.text->setString(items->getObject(1), "first");
    d.text->setString(items->getObject(6), "second");
    d.ptr->setIntra(items->getObject(2), items->getObject(5));
    static const unsigned char bytes[4] = {9, 8, 7, 6};
    d.data->setData(items->getObject(3), bytes);
    d.ratio->setDouble(db->items(4)->getObject(2), 0.125);
    d.flag->setBoolean(db->items(4)->getObject(7), 1);
    tgAppObject* n1 = tgAppObject::create(db->getObject(), d.net);
    tgAppObject::create(db->getObject(), d.net);
    tgAppObject::create(db->getObject(), d.pin);
    tgAppObject::create(db->getObject(), d.pin)->destroy();
    d.onNet->setString(n1, "net text");
    write(db, path);
}

// Every definition's value on every item and application object.
void dumpApp(tgDatabase& base, std::ostream& out)
{
    AppDB& db = static_cast<AppDB&>(base);
    AppDefs d = appDefs();
    auto show = [&](const char* what, tgUInt4 i, tgObject* o) {
        tgString text, onNet;
        d.text->getString(o, text);
        unsigned char bytes[4];
        d.data->getData(o, bytes);
        tgObject* target = d.ptr->getIntra(o);
        out << what << " " << i << ": num=" << d.num->getInt(o) << " text='" << text.getData() << "' ptr="
            << (target ? std::to_string(target->getIndex()) : "none") << " data=" << hexOf(bytes, 4) << "\n";
    };
    auto showOther = [&](tgUInt4 i, tgObject* o) {
        out << "item4 " << i << ": ratio=" << textOf(d.ratio->getDouble(o)) << " flag=" << d.flag->getBoolean(o)
            << "\n";
    };
    for (tgUInt4 i = 0; i < db.items(0)->getNumUsed(); i++)
        show("item0", i, db.items(0)->getObject(i));
    for (tgUInt4 i = 0; i < db.items(4)->getNumUsed(); i++)
        showOther(i, db.items(4)->getObject(i));
    for (tgAppObjectDef* def : {d.net, d.pin}) {
        tgAppObjectCollection c(db.getObject(), def);
        tgIter<tgAppObject> it(c);
        while (tgAppObject* o = it.getNext()) {
            tgString text;
            if (def == d.net)
                d.onNet->getString(o, text);
            out << (def == d.net ? "net " : "pin ") << o->getIndex() << ": onNet='" << text.getData() << "'\n";
        }
    }
}

// How each stored file is written and read.
struct StoredFile {
    const char* name;
    std::function<void()> setUp;
    std::function<void(const std::string& path)> write;
    // The dump of the file, read whole or lazily; expected is the kept dump
    // (files whose reading needs more than the file name read it there).
    std::function<std::string(const std::string& path, const std::string& expected, bool lazy)> read;
    // Opens the file (whole or lazily) as a database of its kind that may be
    // saved, and saves it to another path without new time stamps; null
    // where the file is not one database.
    std::function<void(const std::string& path, const std::string& to, bool lazy)> resave;
    // Opens the file and returns the database, for walks over its tables.
    std::function<tgDatabase*(const std::string& path)> open;
};

template <class DB>
std::function<std::string(const std::string&, const std::string&, bool)> reader(ExtraDump extra = nullptr)
{
    return [extra](const std::string& path, const std::string&, bool lazy) { return readBack<DB>(path, lazy, extra); };
}

// A kind opened for change, reading its file whole or table by table.
template <class DB>
class Changeable : public DB {
public:
    explicit Changeable(bool lazy) : DB('a'), lazy(lazy) {}
    void setUpRead(const tgString& fileName, int& readWhole, int& useReadCache) override
    {
        DB::setUpRead(fileName, readWhole, useReadCache);
        if (lazy)
            readWhole = 0;
    }

private:
    bool lazy;
};

template <class DB>
std::function<void(const std::string&, const std::string&, bool)> resaver()
{
    return [](const std::string& path, const std::string& to, bool lazy) {
        tgDatabase* db = new Changeable<DB>(lazy);
        try {
            db->open(tgString(path.c_str()));
            db->save(tgString(to.c_str()), true, true);
        } catch (...) {
            db->purge();
            throw;
        }
        db->purge();
    };
}

template <class DB>
std::function<tgDatabase*(const std::string&)> opener()
{
    return [](const std::string& path) {
        tgDatabase* db = new DB('r');
        db->open(tgString(path.c_str()));
        return db;
    };
}

const std::vector<StoredFile>& storedFiles()
{
    static const std::vector<StoredFile> files = {
        {"columns", startUp, [](const std::string& p) { writeColumns(p, 40, 0); }, reader<FileDB>(), resaver<FileDB>(),
         opener<FileDB>()},
        {"columns-z6", startUp, [](const std::string& p) { writeColumns(p, 300, 6); }, reader<FileDB>(),
         resaver<FileDB>(), opener<FileDB>()},
        {"columns-z1", startUp, [](const std::string& p) { writeColumns(p, 5, 1); }, reader<FileDB>(),
         resaver<FileDB>(), opener<FileDB>()},
        {"appended", startUp, writeAppended, readAppended, nullptr, nullptr},
        {"props", propsSetUp, writeProps, reader<tgPropTest::PropDB>(), resaver<tgPropTest::PropDB>(),
         opener<tgPropTest::PropDB>()},
        {"groups", groupsSetUp, writeGroups, reader<tgGroupTest::GroupDB>(), resaver<tgGroupTest::GroupDB>(),
         opener<tgGroupTest::GroupDB>()},
        {"values", startUp, writeValues, reader<tgValueTest::HolderDB>(), resaver<tgValueTest::HolderDB>(),
         opener<tgValueTest::HolderDB>()},
        {"constraints", constraintsSetUp, writeConstraints, reader<tgConstraintTest::ConstraintDB>(),
         resaver<tgConstraintTest::ConstraintDB>(), opener<tgConstraintTest::ConstraintDB>()},
        {"app", [] { appSetUp(), appDefs(); }, writeApp, reader<AppDB>(dumpApp), resaver<AppDB>(), opener<AppDB>()},
    };
    return files;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stored file names itself by its fixture's name.
void PrintTo(const StoredFile* f, std::ostream* os)
{
    *os << f->name << ".db";
}

std::vector<const StoredFile*> eachStoredFile()
{
    std::vector<const StoredFile*> all;
    for (const StoredFile& f : storedFiles())
        all.push_back(&f);
    return all;
}

struct StoredFileTest : ::testing::TestWithParam<const StoredFile*> {};

}  // namespace

TEST_P(StoredFileTest, ReadsBackAsKeptWholeAndLazily)
{
    const StoredFile& f = *GetParam();
    f.setUp();
    const std::string path = fixtureDir() + "/" + f.name + ".db";
    const std::string expected = fileText(fixtureDir() + "/" + f.name + ".txt");
    ASSERT_FALSE(expected.empty()) << "no dump kept for " << path;
    for (const bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        EXPECT_EQ(f.read(path, expected, lazy), expected);
    }
}

// Everything but the first line of a dump, which tells the compression
// level and schema: a save writes the level of the database, not the one the
// file had.
std::string contentOf(const std::string& dump) { return dump.substr(dump.find('\n') + 1); }

// A stored file saved again, read whole or with its tables left on disk (then
// copied as they are), holds what it held. Saved from its tables left on
// disk, the file saves again to the same bytes (with the time stamps kept):
// the writer is deterministic. A save of a table read into memory is not
// byte for byte the file it came from (capacities follow the growth rule,
// free extension slots are written with their keys), so whole reads are
// compared by what they hold.
TEST_P(StoredFileTest, SavedAgainHoldsTheSame)
{
    const StoredFile& f = *GetParam();
    if (!f.resave)
        GTEST_SKIP() << "not one database";
    f.setUp();
    const std::string path = fixtureDir() + "/" + f.name + ".db";
    const std::string expected = fileText(fixtureDir() + "/" + f.name + ".txt");
    const std::string base = ::testing::TempDir() + "/resaved-" + std::to_string(getpid());
    for (const bool lazy : {false, true}) {
        SCOPED_TRACE(lazy ? "lazy" : "whole");
        const std::string once = base + "-1.db", twice = base + "-2.db";
        f.resave(path, once, lazy);
        EXPECT_EQ(contentOf(f.read(once, expected, false)), contentOf(expected));
        f.resave(once, twice, lazy);
        const std::string a = fileText(once), b = fileText(twice);
        std::remove(once.c_str());
        std::remove(twice.c_str());
        // A sub-table without entries that the file holds is not written
        // again by the second save (columns-z1 has one): the bytes then
        // differ by that table alone.
        if (lazy && f.name != std::string("columns-z1")) {
            EXPECT_TRUE(a == b) << "the second save differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StoredFileTest, ::testing::ValuesIn(eachStoredFile()),
                         [](const ::testing::TestParamInfo<const StoredFile*>& info) {
                             std::string n = info.param->name;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

namespace {

// ---------------------------------------------------------------- the document

std::string formatDoc() { return fileText(TG_FILE_FORMAT_DOC); }

// Whether the document has a table row whose first cells are these.
bool hasRow(const std::string& doc, const std::string& cells) { return doc.find("\n| " + cells + " |") != std::string::npos; }

std::string classOf(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string n = status == 0 && name ? name : type.name();
    std::free(name);
    return n;
}

// The persistent columns of every table of the base library a database
// holds, by table class (the test kinds' own tables are not described).
typedef std::map<std::string, std::map<std::string, std::string>> ColumnsByTable;

// A column key as the document writes it: application data columns are
// keyed by 2^63 + the string reference of their definition's name.
std::string keyText(tgUInt8 key)
{
    if (key == ~tgUInt8(0))
        return "all ones";
    if (key >> 63)
        return "2^63 + name";
    return std::to_string(key);
}

void collectColumns(const tgBaseTbl* t, ColumnsByTable& out)
{
    // Instances of one template share their columns: the document names
    // the template.
    std::string cls = classOf(typeid(*t));
    cls = cls.substr(0, cls.find('<'));
    const std::string ns = "Tesselgrid_4::";
    if (cls.compare(0, ns.size(), ns) != 0 || cls.find("::", ns.size()) != std::string::npos)
        return;
    std::map<std::string, std::string>& keys = out["`" + cls.substr(ns.size()) + "`"];
    for (tgUInt4 c = 0; c < t->getNumMemTbls(); c++) {
        const tgMemberTbl* m = t->getMemTbl(c);
        if (m && m->isPersistent())
            keys[keyText(m->getKey())] = classOf(typeid(*m));
    }
}

void collectDatabase(tgDatabase& db, ColumnsByTable& out)
{
    for (tgUInt4 s = 0; s < db.getNumSlots(); s++) {
        tgDataTbl* t = db.findDataTbl(s);
        if (!t)
            continue;
        collectColumns(t, out);
        for (tgUInt4 k = 0; k < t->getNumSubTbls(); k++)
            if (tgSubDataTbl* sub = t->getSubTbl(k))
                collectColumns(sub, out);
        if (tgSparseDataTbl* sparse = t->getSparseDataTbl())
            collectColumns(sparse, out);
        if (tgAppDataTbl* app = t->getAppDataTbl())
            collectColumns(static_cast<tgBaseTbl*>(app), out);
    }
}

}  // namespace

// Every item the writer can give a table of contents is described in
// docs/FILE-FORMAT.md: the rows of the item tables, and every persistent
// column of every table of the base library that the stored files hold.
TEST(FileFormatDocument, DescribesEveryItemAndColumn)
{
    const std::string doc = formatDoc();
    ASSERT_FALSE(doc.empty()) << TG_FILE_FORMAT_DOC;
    std::string missing;
    for (const tgFileItemRow& r : tgDatabaseItemRows)
        if (!hasRow(doc, std::to_string(r.id) + " | " + r.name))
            missing += "| " + std::to_string(r.id) + " | " + r.name + " | " + r.holds + " |\n";
    for (const tgFileItemRow& r : tgBaseTableItemRows)
        if (!hasRow(doc, std::to_string(r.id) + " | " + r.name))
            missing += "| " + std::to_string(r.id) + " | " + r.name + " | " + r.holds + " |\n";
    for (const tgFileItemRow& r : tgSectionItemRows)
        if (!hasRow(doc, "section " + std::to_string(r.id) + " | " + r.name))
            missing += "| section " + std::to_string(r.id) + " | " + r.name + " | " + r.holds + " |\n";
    for (size_t f = 0; f < storedFiles().size(); f++) {
        const StoredFile& file = storedFiles()[f];
        if (!file.open)
            continue;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each kind in a process of its own, as the files were written.
            file.setUp();
            ColumnsByTable columns;
            std::string lacking;
            const std::string path = fixtureDir() + "/" + file.name + ".db";
            tgDatabase* db = nullptr;
            try {
                db = file.open(path);
                collectDatabase(*db, columns);
            } catch (const tgException& e) {
                lacking += file.name + std::string(": error ") + std::to_string(e.getMsgId()) + "\n";
            }
            if (db)
                db->purge();
            for (const auto& [cls, keys] : columns)
                for (const auto& [key, column] : keys)
                    if (!hasRow(doc, cls + " | " + key))
                        lacking += "| " + cls + " | " + key + " | " + column + " |\n";
            std::fputs(lacking.c_str(), stderr);
            std::_Exit(lacking.empty() ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << file.name << ": columns not described (above)";
    }
    EXPECT_EQ(missing, "") << "items not described in " << TG_FILE_FORMAT_DOC;
}

// Writes the files and their dumps into TG_FIXTURE_OUT. Each file is
// written in a child process of its own, so that the session state of one
// kind (definitions, registrations) does not leak into the next.
TEST(StoredFileWriter, DISABLED_Write)
{
    const char* outDir = std::getenv("TG_FIXTURE_OUT");
    ASSERT_NE(outDir, nullptr) << "TG_FIXTURE_OUT names the directory to write to";
    for (const StoredFile& f : storedFiles()) {
        SCOPED_TRACE(f.name);
        const std::string path = std::string(outDir) + "/" + f.name + ".db";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int rc = 0;
            try {
                f.setUp();
                f.write(path);
                std::string dump = f.name == std::string("appended") ? startsLine(appendedStarts) : "";
                dump = f.read(path, dump, false);
                std::ofstream(std::string(outDir) + "/" + f.name + ".txt", std::ios::binary) << dump;
            } catch (const tgException& e) {
                std::fprintf(stderr, "%s: error %s\n", f.name, tgTest::tgDescribe(tgTest::tgThrownOf(e)).c_str());
                rc = 1;
            }
            std::_Exit(rc);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}
