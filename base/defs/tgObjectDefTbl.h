// Tables of process-wide definitions. A definition lives once in the session
// (tgObjectDefTbl<T>); every database whose objects use it keeps a copy in its
// own table (tgObjectDefDBTbl<T>), so that its file is complete by itself.
// When a database is read, each copy is matched by name with the session: an
// equal one shares the session definition, a missing one is created in the
// session, and a differing one is a conflict that the session wins (the copy
// and the objects using it are dropped).
//
// The templates serve several definition kinds. Each kind T describes itself
// in tgObjectDefTraits<T>:
//   static constexpr tgUInt8 tocID;          // table identifier in files
//   static constexpr tgUInt4 userDataType;   // data type of the users' table
//   static tgUInt4 sessionSlot();            // slot of the session table
//   static tgUInt4 dbSlot(tgDatabase*);      // slot in a database, or none
//   static tgDataTbl* makeSessionTbl(tgSessionData*, tgUInt4 slot);
// and, for the users' table of a database, a static
//   static void destroyUsingDef(tgDataTbl* userTbl, tgUInt4 defRow);
#pragma once

#include <cstring>

#include "tgArray.h"
#include "tgBaseMsgs.h"
#include "tgBaseObservers.h"
#include "tgDataTbl.h"
#include "tgDatabase.h"
#include "tgDefragmentMap.h"
#include "tgException.h"
#include "tgIndexMemTbl.h"
#include "tgObjectPage.h"
#include "tgObserverDispatcher.h"
#include "tgSession.h"
#include "tgString.h"
#include "tgStringMemTbl.h"
#include "tgStringTbl.h"
#include "tgSubset.h"
#include "tgType.h"
#include "tgTypes.h"
#include "tgUndoMgr.h"
#include "tgUndoStack.h"
#include "tgVarArrayMemTbl.h"

namespace Tesselgrid_4 {

template <class T>
struct tgObjectDefTraits;

// The traits of a kind T whose tables sit in the slots the data-type map
// gives its defDataType and whose session table is SessionTbl. The kind's
// tgObjectDefTraits<T> derives from this, adds tocID, defDataType and
// userDataType, and declares the hook s_destroyUsingDef through which its
// users' table installs destroyUsingDef.
template <class T, class SessionTbl>
struct tgObjectDefSlotTraits {
    // The slot in databases of type dbType; none for types past the map.
    static tgUInt4 slotIn(tgUInt4 dbType)
    {
        return dbType < tgDatabase::numDBTypes ? tgDatabase::dtIndexMap[dbType][tgObjectDefTraits<T>::defDataType]
                                               : tgNullIndex;
    }
    static tgUInt4 sessionSlot() { return slotIn(tgcSessionDBType); }
    static tgUInt4 dbSlot(tgDatabase* db)
    {
        return db->getType() == tgcSessionDBType ? tgNullIndex : slotIn(db->getType());
    }
    static tgDataTbl* makeSessionTbl(tgSessionData* s, tgUInt4 slot) { return new SessionTbl(s, slot); }
    static void destroyUsingDef(tgDataTbl* userTbl, tgUInt4 defRow)
    {
        if (tgObjectDefTraits<T>::s_destroyUsingDef)
            tgObjectDefTraits<T>::s_destroyUsingDef(userTbl, defRow);
    }
};

// Non-template pieces shared by every definition kind.
class tgObjectDefTblUtil {
public:
    // The raw 32-bit word of a managed type (bit 31 marks an abstract type).
    static tgUInt4 rawOf(const tgManagedType& t)
    {
        tgUInt4 v;
        std::memcpy(&v, &t, sizeof v);
        return v;
    }
    static tgManagedType fromRaw(tgUInt4 v)
    {
        tgManagedType t;
        std::memcpy(static_cast<void*>(&t), &v, sizeof v);
        return t;
    }
    // The slot of table t in its database (none when it is not registered).
    static tgUInt4 slotOf(const tgDataTbl* t);
    // Throws the corrupted-table error unless n items of itemSize bytes can
    // still be read from the restore stack's data.
    static void checkUndoCount(tgUndoMgr* mgr, tgUInt8 n, tgUInt8 itemSize);
    // Whether the session carries the definition-conflict flag.
    static bool isConflicted(const tgDatabase* db)
    {
        return (db->getFlags2() & tgDatabase::appDefConflictFlag) != 0;
    }
    // Marks db as resolving a definition conflict while it lives (its tables
    // send no notifications meanwhile). The mark is put back as it was, not
    // cleared: a conflict may be met while another one is being resolved (a
    // table read on demand meanwhile).
    class ConflictScope {
    public:
        explicit ConflictScope(tgDatabase* db)
            : db(db), was(db->getFlags2() & tgDatabase::appDefConflictFlag)
        {
            db->setFlags2(db->getFlags2() | tgDatabase::appDefConflictFlag);
        }
        ~ConflictScope() { db->setFlags2((db->getFlags2() & ~tgDatabase::appDefConflictFlag) | was); }
        ConflictScope(const ConflictScope&) = delete;
        ConflictScope& operator=(const ConflictScope&) = delete;

    private:
        tgDatabase* db;
        tgUInt4 was;
    };
    // The union of two lists: mine followed by each value of theirs that
    // mine lacks, in their order.
    template <class V>
    static void mergeLists(const tgArray<V>& mine, const tgArray<V>& theirs, tgArray<V>& out)
    {
        out.setNumElements(0);
        for (tgUInt4 k = 0; k < mine.getNumElements(); k++)
            out.append(mine[k]);
        for (tgUInt4 k = 0; k < theirs.getNumElements(); k++) {
            bool found = false;
            for (tgUInt4 m = 0; m < mine.getNumElements() && !found; m++)
                found = mine[m] == theirs[k];
            if (!found)
                out.append(theirs[k]);
        }
    }
    // Database kinds as handles take and give them, and as the tables store
    // them (their 32-bit words), in the same order.
    static void toDbWords(const tgSubset<tgDBType>& kinds, tgArray<tgUInt4>& words)
    {
        words.setNumElements(kinds.getNumElements());
        for (tgUInt4 k = 0; k < kinds.getNumElements(); k++)
            words[k] = static_cast<tgUInt4>(static_cast<tgDBTypeEnum>(kinds[k]));
    }
    static void toDbKinds(const tgArray<tgUInt4>& words, tgSubset<tgDBType>& kinds)
    {
        kinds.setNumElements(words.getNumElements());
        for (tgUInt4 k = 0; k < words.getNumElements(); k++)
            kinds[k] = tgDBType(static_cast<tgDBTypeEnum>(words[k]));
    }
    template <class V>
    static bool sameList(const tgArray<V>& a, const tgArray<V>& b)
    {
        if (a.getNumElements() != b.getNumElements())
            return false;
        for (tgUInt4 k = 0; k < a.getNumElements(); k++)
            if (!(a[k] == b[k]))
                return false;
        return true;
    }
};

// The columns both the session's and a database's table have.
template <class T>
class tgBaseObjectDefTbl : public tgDataTbl {
public:
    typedef tgObjectDefTraits<T> Traits;
    static constexpr tgUInt8 nameID = 512;
    static constexpr tgUInt8 objTypesID = 513;
    static constexpr tgUInt8 dbTypesID = 514;
    static constexpr tgUInt8 refCountID = 515;
    static constexpr tgUInt2 builtInFlag = 0x0001;

    tgBaseObjectDefTbl(tgDatabase* db, tgUInt4 slot, tgUInt4 extraCols, int persistent, tgUInt4 numSubTbls,
                       tgType objType)
        : tgDataTbl(db, slot, objType, Traits::tocID, &nameCol, 4 + extraCols, tgDomain(tgcNoDomain), 1, numSubTbls),
          nameCol(db)
    {
        nameCol.setStringTbl(db->createStringTbl());
        addMemTbl(nameCol, nameID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
        addMemTbl(objTypesCol, objTypesID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
        addMemTbl(dbTypesCol, dbTypesID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
        addMemTbl(refCountCol, refCountID, tgColumn::persistentIf(persistent) | tgColumn::holdsData);
        flagWords.defineFlags(512, 0, 1);
    }

    // ---- columns
    tgUInt8 getName(tgUInt4 i) const { return nameCol.get(i); }
    void getName(tgUInt4 i, tgString& out) const { out = database->createStringTbl()->getText(getName(i)); }
    bool isBuiltIn(tgUInt4 i) const { return (getFlags(i) & builtInFlag) != 0; }
    tgUInt4 getRefCount(tgUInt4 i) const { return refCountCol.get(i); }
    void setRefCount(tgUInt4 i, tgUInt4 n) { refCountCol.set(i, n); }
    void addRef(tgUInt4 i) { refCountCol.set(i, refCountCol.get(i) + 1); }
    void releaseRef(tgUInt4 i)
    {
        if (refCountCol.get(i))
            refCountCol.set(i, refCountCol.get(i) - 1);
    }
    void getObjTypes(tgUInt4 i, tgArray<tgManagedType>& out) const { objTypesCol.get(i, out); }
    void getDbTypes(tgUInt4 i, tgArray<tgUInt4>& out) const { dbTypesCol.get(i, out); }
    void getDbTypes(tgUInt4 i, tgSubset<tgDBType>& out) const
    {
        tgArray<tgUInt4> words;
        dbTypesCol.get(i, words);
        tgObjectDefTblUtil::toDbKinds(words, out);
    }
    tgUInt4 getNumObjTypes(tgUInt4 i) const { return objTypesCol.getCount(i); }
    tgUInt4 getNumDbTypes(tgUInt4 i) const { return dbTypesCol.getCount(i); }
    // The first live row named ref (a reference of this database's strings).
    tgUInt4 findByName(tgUInt8 ref) const
    {
        for (tgUInt4 i = 0; i < numUsed; i++)
            if (!isDeleted(i) && nameCol.get(i) == ref)
                return i;
        return tgNullIndex;
    }
    tgUInt4 findByName(const tgString& name) const
    {
        tgUInt8 ref = database->createStringTbl()->find(name);
        return ref == tgNullIndex8 ? tgNullIndex : findByName(ref);
    }
    // The object type of a row (a kind with sub-kinds answers per row and
    // records it in setRowType).
    virtual tgType getRowType(tgUInt4) const { return type; }
    virtual void setRowType(tgUInt4, tgType) {}
    // Frees row i and whatever the kind keeps for it elsewhere.
    virtual void freeRow(tgUInt4 i) { this->free(i); }

    // ---- setters (the session's propagate to the databases' copies)
    virtual void setBuiltInType(tgUInt4 i, int builtIn)
    {
        preModify(i);
        setFlags(i, static_cast<tgUInt2>(builtIn ? (getFlags(i) | builtInFlag) : (getFlags(i) & ~builtInFlag)));
        postModify(i);
    }
    virtual void setObjTypes(tgUInt4 i, tgUInt4 n, const tgManagedType* types)
    {
        preModify(i);
        objTypesCol.set(i, types, n);
        objTypesCol.getBytes().compressData(numUsed);
        postModify(i);
    }
    virtual void setDbTypes(tgUInt4 i, tgUInt4 n, const tgUInt4* types)
    {
        preModify(i);
        dbTypesCol.set(i, types, n);
        dbTypesCol.getBytes().compressData(numUsed);
        postModify(i);
    }

    tgUInt8 calcVMSize() const override
    {
        return tgDataTbl::calcVMSize() + nameCol.calcVMSize() + objTypesCol.calcVMSize() + dbTypesCol.calcVMSize() +
               refCountCol.calcVMSize();
    }

    using tgDataTbl::initObjectPageTbl;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override
    {
        for (tgUInt4 i = 0; i < numUsed; i++)
            if (!isDeleted(i))
                pageTbl->setSlot(i, slotByte(pageTbl, i));
    }
    void validateObjectPageTbl(tgUInt4 k) override
    {
        if (tgObjectPageTbl* pt = findObjectPageTbl(k))
            initObjectPageTbl(pt);
    }

protected:
    // A new row with the given content, reference count 0; the caller runs
    // postCreate.
    tgUInt4 allocRow(tgUInt8 name, const tgArray<tgManagedType>& types, const tgArray<tgUInt4>& dbs, int builtIn)
    {
        tgUInt4 i = alloc();
        nameCol.set(i, name);
        refCountCol.set(i, 0);
        objTypesCol.set(i, types.getElements(), types.getNumElements());
        dbTypesCol.set(i, dbs.getElements(), dbs.getNumElements());
        setFlags(i, static_cast<tgUInt2>(builtIn ? (getFlags(i) | builtInFlag) : (getFlags(i) & ~builtInFlag)));
        return i;
    }
    // Writes the row's object type in the existing page table.
    void setSlotType(tgUInt4 i)
    {
        if (tgObjectPageTbl* pt = findObjectPageTbl(0))
            setSlotBytes(i, slotByte(pt, i));
    }
    tgUInt1 slotByte(const tgObjectPageTbl* pt, tgUInt4 i) const
    {
        return static_cast<tgUInt1>(static_cast<tgUInt4>(static_cast<tgTypeEnum>(getRowType(i))) - pt->getTypeBase());
    }

    tgInternalStringMemTbl nameCol;
    tgVarArrayMemTbl<tgManagedType> objTypesCol;
    tgVarArrayMemTbl<tgUInt4> dbTypesCol;
    tgIndexMemTbl refCountCol;
};

template <class T>
class tgObjectDefDBTbl;

// The session's table of definitions (never written).
template <class T>
class tgObjectDefTbl : public tgBaseObjectDefTbl<T> {
public:
    typedef tgBaseObjectDefTbl<T> Base;
    typedef tgObjectDefTraits<T> Traits;

    tgObjectDefTbl(tgDatabase* db, tgUInt4 slot, tgType objType, tgUInt4 numSubTbls = 0)
        : Base(db, slot, 0, 0, numSubTbls, objType)
    {
    }

    // The session's table of the kind, made when missing (base error 228
    // before the library is started).
    static tgObjectDefTbl<T>* get()
    {
        tgSessionData* s = tgSessionData::get();
        const tgUInt4 slot = Traits::sessionSlot();
        tgDataTbl* t = s->getDataTbl(slot);
        if (!t) {
            t = Traits::makeSessionTbl(s, slot);
            s->setDataTblPtr(slot, t);
        }
        return static_cast<tgObjectDefTbl<T>*>(t);
    }

    void setBuiltInType(tgUInt4 i, int builtIn) override
    {
        Base::setBuiltInType(i, builtIn);
        const int bit = this->isBuiltIn(i) ? 1 : 0;
        forEachCopy(i, [bit](tgObjectDefDBTbl<T>* t, tgUInt4 row) { t->setBuiltInType(row, bit); });
    }
    void setObjTypes(tgUInt4 i, tgUInt4 n, const tgManagedType* types) override
    {
        Base::setObjTypes(i, n, types);
        forEachCopy(i, [n, types](tgObjectDefDBTbl<T>* t, tgUInt4 row) { t->setObjTypes(row, n, types); });
    }
    void setDbTypes(tgUInt4 i, tgUInt4 n, const tgUInt4* types) override
    {
        Base::setDbTypes(i, n, types);
        forEachCopy(i, [n, types](tgObjectDefDBTbl<T>* t, tgUInt4 row) { t->setDbTypes(row, n, types); });
    }

    // Destroys a session definition (the kind's public operation checks
    // that it may go).
    void destroy(tgUInt4 i) override
    {
        const tgUInt4 ts = this->getTimeStamp();
        auto* d = tgObserverDispatcher<T>::ptr();
        if (d)
            d->dispatchBeginDestroyObservers(this, i, ts);
        if (d && !tgObjectDefTblUtil::isConflicted(this->database))
            d->dispatchPreDestroyObservers(this, i);
        this->preDestroy(i, 1);
        this->freeRow(i);
        if (d)
            d->dispatchEndDestroyObservers(this->database->doGetDatabaseTbl(), 0, ts);
    }

    // A new session definition, marked created (the session is marked
    // modified); the caller tells the observers.
    tgUInt4 allocNew(tgUInt8 name, const tgArray<tgManagedType>& types, const tgArray<tgUInt4>& dbs, int builtIn,
                     tgType rowType)
    {
        tgUInt4 i = this->allocRow(name, types, dbs, builtIn);
        this->setRowType(i, rowType);
        this->setSlotType(i);
        tgDataTbl::postCreate(i, 1);
        return i;
    }

    // Whether some open database other than the session holds a copy of
    // row i (its reference count counts them).
    bool hasCopies(tgUInt4 i) const { return this->getRefCount(i) != 0; }

private:
    template <class F>
    void forEachCopy(tgUInt4 i, F f)
    {
        for (tgUInt4 k = 0; k < tgDatabase::getRegistrySize(); k++) {
            tgDatabase* db = tgDatabase::getRegistered(k);
            if (!db || db == this->database)
                continue;
            tgObjectDefDBTbl<T>* t = tgObjectDefDBTbl<T>::get(db, 0);
            if (!t || !t->isLinked())
                continue;
            tgUInt4 row = t->findCopyOf(i);
            if (row != tgNullIndex)
                f(t, row);
        }
    }
};

// A database's table of copies.
template <class T>
class tgObjectDefDBTbl : public tgBaseObjectDefTbl<T> {
public:
    typedef tgBaseObjectDefTbl<T> Base;
    typedef tgObjectDefTraits<T> Traits;
    static constexpr tgUInt8 sessionRowID = 1024;
    static constexpr tgUInt8 firstUserID = 1025;
    static constexpr tgUInt4 linkedTblFlag = 0x0001;

    tgObjectDefDBTbl(tgDatabase* db, tgUInt4 slot, tgType objType, tgUInt4 extraCols = 0, tgUInt4 numSubTbls = 0)
        : Base(db, slot, 2 + extraCols, 1, numSubTbls, objType)
    {
        this->addMemTbl(sessionRowCol, sessionRowID, tgColumn::holdsData);
        this->addMemTbl(firstUserCol, firstUserID, tgColumn::stored);
        // A table made in memory has nothing to match with the session.
        this->setTblFlags(this->getTblFlags() | linkedTblFlag);
    }

    // The database's table: loaded, or made when create is set or it is in
    // the file; null when the kind has no slot for it or none exists.
    static tgObjectDefDBTbl<T>* get(tgDatabase* db, int create) { return getAs<tgObjectDefDBTbl<T>>(db, create); }
    // The same as the class D of the kind's table (null when the table is
    // of another class).
    template <class D>
    static D* getAs(tgDatabase* db, int create)
    {
        const tgUInt4 slot = Traits::dbSlot(db);
        if (slot == tgNullIndex || slot >= db->getNumSlots())
            return nullptr;
        tgDataTbl* t = db->getDataTbl(slot);
        return tgDataTblAs<D>(t ? t : create ? db->createDataTbl(slot) : db->findDataTbl(slot));
    }

    bool isLinked() const { return (this->getTblFlags() & linkedTblFlag) != 0; }
    tgUInt4 getSessionRow(tgUInt4 i) const { return sessionRowCol.get(i); }
    tgUInt4 getFirstUser(tgUInt4 i) const { return firstUserCol.get(i); }
    void setFirstUser(tgUInt4 i, tgUInt4 u) { firstUserCol.set(i, u); }
    // The first live copy of session row s.
    tgUInt4 findCopyOf(tgUInt4 s) const
    {
        for (tgUInt4 i = 0; i < this->numUsed; i++)
            if (!this->isDeleted(i) && sessionRowCol.get(i) == s)
                return i;
        return tgNullIndex;
    }
    // The copy of session row s, made (without undo) when missing.
    tgUInt4 findOrCopy(tgUInt4 s, int undo)
    {
        tgUInt4 i = findCopyOf(s);
        return i != tgNullIndex ? i : copyFromSession(s, undo);
    }

    // Creates a session definition from copy i; its session row.
    virtual tgUInt4 copyToSession(tgUInt4 i) const
    {
        tgObjectDefTbl<T>* s = tgObjectDefTbl<T>::get();
        tgStringTbl* own = this->database->createStringTbl();
        own->getText(this->getName(i));
        tgArray<tgManagedType> types;
        tgArray<tgUInt4> dbs;
        this->getObjTypes(i, types);
        this->getDbTypes(i, dbs);
        tgDatabase* sdb = s->getDatabase();
        const tgUInt8 name = sdb->createStringTbl()->add(own, tgStringRef(this->getName(i)));
        const tgUInt4 ts = s->getTimeStamp();
        auto* d = tgObserverDispatcher<T>::ptr();
        const bool quiet = tgObjectDefTblUtil::isConflicted(sdb);
        if (d)
            d->dispatchBeginCreateObservers(sdb->doGetDatabaseTbl(), 0, ts);
        tgUInt4 j = s->allocNew(name, types, dbs, 0, this->getRowType(i));
        if (d && !quiet)
            d->dispatchPostCreateObservers(s, j);
        if (d)
            d->dispatchEndCreateObservers(s, j, ts);
        tgUInt2 f = s->getFlags(j);
        copyFlags(this->getFlags(i), f);
        s->setFlags(j, f);
        return j;
    }

    // Creates the copy of session row s; its row. No observer is told.
    virtual tgUInt4 copyFromSession(tgUInt4 s, int undo)
    {
        tgObjectDefTbl<T>* st = tgObjectDefTbl<T>::get();
        tgStringTbl* sstr = st->getDatabase()->createStringTbl();
        sstr->getText(st->getName(s));
        tgArray<tgManagedType> types;
        tgArray<tgUInt4> dbs;
        st->getObjTypes(s, types);
        st->getDbTypes(s, dbs);
        const tgUInt8 name = this->database->createStringTbl()->add(sstr, tgStringRef(st->getName(s)));
        tgUInt4 i = this->allocRow(name, types, dbs, st->isBuiltIn(s) ? 1 : 0);
        sessionRowCol.set(i, s);
        firstUserCol.set(i, tgNullIndex);
        this->setRowType(i, st->getRowType(s));
        this->setSlotType(i);
        st->addRef(s);
        if (undo)
            saveUndo(i, 0);
        tgDataTbl::postCreate(i, 0);
        tgUInt2 f = this->getFlags(i);
        copyFlags(st->getFlags(s), f);
        this->setFlags(i, f);
        return i;
    }

    // Destroys copy i (the session definition loses one reference).
    void destroy(tgUInt4 i) override
    {
        if (tgObjectDefTbl<T>* st = sessionTbl())
            if (st->isLive(sessionRowCol.get(i)))
                st->releaseRef(sessionRowCol.get(i));
        this->preDestroy(i, 0);
        saveUndo(i, 1);
        this->freeRow(i);
    }

    // Records the creation (kind 0) or coming destruction (kind 1) of row i.
    virtual void saveUndo(tgUInt4 i, tgUInt4 kind)
    {
        tgUndoMgr* mgr = this->database->getUndoMgr();
        if (!mgr || !mgr->isUsable())
            return;
        tgUndoData* data = mgr->recordChange(i, tgObjectDefTblUtil::slotOf(this), 0, static_cast<tgUInt2>(kind));
        if (!data)
            return;
        if (kind == 1) {
            data->addUInt4(this->getFlags(i));
            data->addUInt4(sessionRowCol.get(i));
            data->addUInt8(this->getName(i));
            tgArray<tgManagedType> types;
            this->getObjTypes(i, types);
            data->addUInt4(types.getNumElements());
            for (tgUInt4 k = 0; k < types.getNumElements(); k++) {
                const tgUInt4 raw = tgObjectDefTblUtil::rawOf(types[k]);
                data->addUInt4((raw & tgManagedType::abstractBit) ? 0 : 1);
                data->addUInt4(raw & ~tgManagedType::abstractBit);
            }
            tgArray<tgUInt4> dbs;
            this->getDbTypes(i, dbs);
            data->addUInt4(dbs.getNumElements());
            for (tgUInt4 k = 0; k < dbs.getNumElements(); k++)
                data->addUInt4(dbs[k]);
            saveUndoExtra(i, data);
        }
        mgr->validateUndoState();
    }

    void restoreUndo(tgUInt4 i, tgUInt4 kind, tgUndoMgr* mgr) override
    {
        if (kind == 0) {
            destroy(i);
            return;
        }
        tgUndoStack* s = mgr->getRestoreStack();
        const tgUInt2 flags = static_cast<tgUInt2>(s->readUInt4());
        const tgUInt4 srow = s->readUInt4();
        const tgUInt8 name = s->readUInt8();
        const tgUInt4 nt = s->readUInt4();
        tgObjectDefTblUtil::checkUndoCount(mgr, nt, 8);
        tgArray<tgManagedType> types;
        types.setNumElements(nt);
        for (tgUInt4 k = 0; k < nt; k++) {
            const tgUInt4 marker = s->readUInt4();
            const tgUInt4 v = s->readUInt4();
            types[k] = tgObjectDefTblUtil::fromRaw(marker ? v : (v | tgManagedType::abstractBit));
        }
        const tgUInt4 nd = s->readUInt4();
        tgObjectDefTblUtil::checkUndoCount(mgr, nd, 4);
        tgArray<tgUInt4> dbs;
        dbs.setNumElements(nd);
        for (tgUInt4 k = 0; k < nd; k++)
            dbs[k] = s->readUInt4();
        tgUInt4 j = this->allocRow(name, types, dbs, 0);
        sessionRowCol.set(j, srow);
        firstUserCol.set(j, tgNullIndex);
        if (tgObjectDefTbl<T>* st = sessionTbl())
            if (st->isLive(srow))
                st->addRef(srow);
        this->setFlags(j, static_cast<tgUInt2>(this->getFlags(j) | (flags & ~tgDataTbl::deletedFlag)));
        this->setSlotType(j);
        restoreUndoExtra(j, mgr);
        saveUndo(j, 0);
        tgDataTbl::postCreate(j, 0);
    }

    // Compares row a with row b of another definition table.
    virtual bool isEqual(tgUInt4 a, tgUInt4 b, const tgBaseObjectDefTbl<T>* other) const
    {
        if (this->isBuiltIn(a) != other->isBuiltIn(b))
            return false;
        if (!cmpFlags(this->getFlags(a), other->getFlags(b)))
            return false;
        tgArray<tgManagedType> ta, tb;
        this->getObjTypes(a, ta);
        other->getObjTypes(b, tb);
        if (ta.getNumElements() != tb.getNumElements())
            return false;
        for (tgUInt4 k = 0; k < ta.getNumElements(); k++)
            if (!(ta[k] == tb[k]))
                return false;
        tgArray<tgUInt4> da, db;
        this->getDbTypes(a, da);
        other->getDbTypes(b, db);
        if (da.getNumElements() != db.getNumElements())
            return false;
        for (tgUInt4 k = 0; k < da.getNumElements(); k++)
            if (da[k] != db[k])
                return false;
        return true;
    }

    // Makes the object types of copy a and of session row b their union
    // (a's list, then b's values that a lacks); each side's list is
    // replaced only when it differs from the union, the session's through
    // its propagating setter.
    void mergeObjTypes(tgUInt4 a, tgUInt4 b, tgBaseObjectDefTbl<T>* session)
    {
        tgArray<tgManagedType> ta, tb, merged;
        this->getObjTypes(a, ta);
        session->getObjTypes(b, tb);
        tgObjectDefTblUtil::mergeLists(ta, tb, merged);
        if (!tgObjectDefTblUtil::sameList(merged, ta))
            this->setObjTypes(a, merged.getNumElements(), merged.getElements());
        if (!tgObjectDefTblUtil::sameList(merged, tb))
            session->setObjTypes(b, merged.getNumElements(), merged.getElements());
    }

    // Hooks of the definition kinds.
    // What a kind appends to a destruction record, and reads back into the
    // re-created row.
    virtual void saveUndoExtra(tgUInt4, tgUndoData*) {}
    virtual void restoreUndoExtra(tgUInt4, tgUndoMgr*) {}
    virtual int cmpFlags(tgUInt2, tgUInt2) const { return 1; }
    virtual int merge(tgUInt4, tgUInt4, tgBaseObjectDefTbl<T>*) { return 0; }
    virtual void onConflictFree(tgUInt4 i) { this->freeRow(i); }
    virtual void copyFlags(tgUInt2, tgUInt2&) const {}

    // Matches every copy with the session (after the table was read).
    virtual void upgrade()
    {
        tgObjectDefTbl<T>* st = tgObjectDefTbl<T>::get();
        tgStringTbl* own = this->database->createStringTbl();
        tgStringTbl* sstr = st->getDatabase()->createStringTbl();
        for (tgUInt4 i = 0; i < this->numUsed; i++) {
            if (this->isDeleted(i))
                continue;
            own->getText(this->getName(i));
            tgUInt4 j = tgNullIndex;
            const tgUInt8 sref = sstr->find(own, tgStringRef(this->getName(i)));
            if (sref != tgNullIndex8)
                j = st->findByName(sref);
            const bool found = j != tgNullIndex;
            if (!found)
                j = copyToSession(i);
            sessionRowCol.set(i, j);
            st->addRef(j);
            if (found && !this->isBuiltIn(i) && !isEqual(i, j, st)) {
                if (merge(i, j, st))
                    continue;
                resolveConflict(i, j, st);
            }
        }
        this->setTblFlags(this->getTblFlags() | linkedTblFlag);
    }

    void readData(const tgDiskTOC& toc, const tgLongMapMemoryLoc& loc) override
    {
        this->setTblFlags(this->getTblFlags() & ~linkedTblFlag);
        tgDataTbl::readData(toc, loc);
        upgrade();
    }

    void prePurge() override
    {
        if (tgObjectDefTbl<T>* st = sessionTbl())
            for (tgUInt4 i = 0; i < this->numUsed; i++)
                if (!this->isDeleted(i) && st->isLive(sessionRowCol.get(i)))
                    st->releaseRef(sessionRowCol.get(i));
        tgDataTbl::prePurge();
    }

    void postDefragment(tgUInt4 dataType, const tgDefragmentMap& map) override
    {
        tgDataTbl::postDefragment(dataType, map);
        const tgUInt4 userSlot = tgDatabase::dtIndexMap[this->database->getType()][Traits::userDataType];
        if (dataType == userSlot || dataType == Traits::userDataType)
            this->mapOneTbl(firstUserCol, map);
    }

    tgUInt8 calcVMSize() const override
    {
        return Base::calcVMSize() + sessionRowCol.calcVMSize() + firstUserCol.calcVMSize();
    }

protected:
    static tgObjectDefTbl<T>* sessionTbl()
    {
        tgSessionData* s = tgSessionData::sData;
        if (!s)
            return nullptr;
        return static_cast<tgObjectDefTbl<T>*>(s->getDataTbl(Traits::sessionSlot()));
    }

    void resolveConflict(tgUInt4 i, tgUInt4 j, tgObjectDefTbl<T>* st)
    {
        tgDatabase* db = this->database;
        tgObjectDefTblUtil::ConflictScope conflict(db);
        if (auto* d = tgObserverDispatcher<T>::ptr()) {
            tgString name;
            this->getName(i, name);
            d->dispatchOnConflictObservers(name, this->getRowType(i));
        }
        const tgUInt4 userSlot = tgDatabase::dtIndexMap[db->getType()][Traits::userDataType];
        if (userSlot < db->getNumSlots())
            if (tgDataTbl* users = db->findDataTbl(userSlot))
                Traits::destroyUsingDef(users, i);
        st->releaseRef(j);
        onConflictFree(i);
    }

    tgIndexMemTbl sessionRowCol;
    tgIndexMemTbl firstUserCol;
};

}  // namespace Tesselgrid_4
