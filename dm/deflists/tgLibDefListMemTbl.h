// The members of every library definition list (session table 13): each a
// library definition (kind 0, its data in sub-table 0) or a reference to
// another definition file (kind 1, sub-table 1), chained in list order from
// the list's first member. Handles of members carry the object type 250
// plus their kind.
#pragma once

#include "tgDMObserverTypes.h"
#include "tgDataTbl.h"
#include "tgIndexMemTbl.h"
#include "tgObserverDispatcher.h"

namespace Tesselgrid_4 {

class tgLibDefListRefTbl;
class tgLibDefTbl;
class tgSessionData;

class __attribute__((visibility("default"))) tgLibDefListMemTbl : public tgDataTbl {
public:
    static constexpr tgUInt4 sessionSlot = 13;
    static constexpr tgUInt8 tableID = 257;
    static constexpr tgUInt8 listID = 0x200;
    static constexpr tgUInt8 nextID = 0x201;
    static constexpr tgUInt2 kindMask = 3;
    static constexpr tgUInt4 defKind = 0;
    static constexpr tgUInt4 refKind = 1;

    explicit tgLibDefListMemTbl(tgSessionData* session);
    ~tgLibDefListMemTbl() override;

    // Makes the session (base error 228 before start-up) and installs the
    // table in slot 13 once.
    static void initialize();
    // The table of the session, made when missing.
    static tgLibDefListMemTbl* get();

    tgLibDefTbl* getDefTbl();
    tgLibDefListRefTbl* getRefTbl();

    tgUInt4 getKind(tgUInt4 member) const { return getFlags(member) & kindMask; }
    tgUInt4 getList(tgUInt4 member) const { return lists.get(member); }
    tgUInt4 getNext(tgUInt4 member) const { return nexts.get(member); }
    // The member before `member` in its list, 0xFFFFFFFF for the first.
    tgUInt4 getPrev(tgUInt4 member) const;
    tgUInt4 getLast(tgUInt4 list) const;
    // A live member handle of either kind.
    static bool isMember(const tgObject* obj);

    // A new member of kind in list, linked before `before` (at the end for
    // 0xFFFFFFFF); the caller fills its sub-table entry and calls
    // finishCreate.
    tgUInt4 preCreate(tgUInt4 list, tgUInt4 before, tgUInt4 kind);
    // The bookkeeping and the post- and end-create notifications.
    void finishCreate(tgUInt4 member, tgUInt4 stamp);
    // The begin-create notification (owner: the list); returns the stamp.
    tgUInt4 beginCreate(tgUInt4 list);

    // Reorders, each between pre- and post-modify notifications; a move
    // that changes nothing tells nobody.
    void moveAfter(tgUInt4 member, tgUInt4 other);
    void moveToFirst(tgUInt4 member);
    void moveToLast(tgUInt4 member);
    // Destroys a member with its notifications; its list's chain skips it.
    void destroy(tgUInt4 member) override;

    // Modify notifications of a member.
    void preModify(tgUInt4 member, tgLibDefListMemModTypeEnum kind);
    void postModify(tgUInt4 member, tgLibDefListMemModTypeEnum kind);

    // Owner collections of lists walk the chain.
    void getIterNext(tgBaseIter& it) const override;
    void initObjectPageTbl(tgObjectPageTbl* pageTbl) override;
    void makeSubTbl(tgUInt4 k) override;
    tgUInt4 getSubDataTblIndex(tgUInt4 i) const override { return subIndex.get(i); }

private:
    using tgDataTbl::preModify;
    using tgDataTbl::postModify;
    void unlink(tgUInt4 member);
    void linkBefore(tgUInt4 member, tgUInt4 before);
    // The dispatcher, null while the session has notifications off.
    tgObserverDispatcher<tgLibDefListMem>* dispatcher() const;

    tgIndexMemTbl lists;
    tgIndexMemTbl nexts;
};

}  // namespace Tesselgrid_4
