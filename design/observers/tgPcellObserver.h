// Observers of parameterised cells: evaluations of a pcell definition into a
// super or sub master design (before and after, also after a failure), the
// failures of an evaluator's steps, and sub masters read from or appended to
// a pcell file. Each class keeps one list in ascending priority; a throwing
// callback goes to the exception policy, a change of the design during undo
// or redo to the undo policy.
#pragma once

#include "tgDMObserverBase.h"
#include "tgListObserverCollection.h"
#include "tgTypes.h"

namespace Tesselgrid_4 {

class PcellFile;
class tgDesign;
class tgPcellDef;
class tgPcellFileObserverPvt;
class tgString;

// The step of a pcell evaluator that failed.
enum tgPcellErrorTypeEnum : int {
    // Binding the definition being set on a super master.
    tgcBindPcellErrorType = 0,
    // Unbinding the super master's previous definition.
    tgcUnbindPcellErrorType = 1,
    // Filling a super master or a new sub master.
    tgcEvalPcellErrorType = 2,
    // Reading a super master's pcell data, or finding its evaluator.
    tgcReadPcellErrorType = 3,
    // Writing a super master's pcell data.
    tgcWritePcellErrorType = 4,
    // Computing the stored size of a super master's pcell data.
    tgcSizePcellErrorType = 5,
    // The evaluator's name, or an error the evaluator reports itself.
    tgcEvaluatorPcellErrorType = 6,
    // A sub master made for a super master without an evaluator.
    tgcNoEvaluatorPcellErrorType = 7
};

class __attribute__((visibility("default"))) tgPcellObserver : public tgDMListObserver<tgPcellObserver> {
public:
    tgPcellObserver(tgUInt4 priority = 0, int enabled = 1) : tgDMListObserver(priority, enabled) {}

    // The message is the failing database exception's text, or a fixed text
    // when the failure carries none.
    virtual void onError(tgDesign*, const tgString&, tgPcellErrorTypeEnum) {}
    virtual void onPreEval(tgDesign*, tgPcellDef*) {}
    virtual void onPostEval(tgDesign*, tgPcellDef*) {}

    static void notifyErrorObservers(tgDesign* design, const tgString& message, tgPcellErrorTypeEnum type);
    static void notifyPreEvalObservers(tgDesign* design, tgPcellDef* def);
    static void notifyPostEvalObservers(tgDesign* design, tgPcellDef* def);
};

typedef tgListObserverCollection<tgPcellObserver> tgPcellObserverCollection;
typedef tgListObserverCollectionPvt<tgPcellObserver> tgPcellObserverCollectionPvt;
typedef tgListObserverIter<tgPcellObserver> tgPcellObserverIter;
typedef tgListObserverIterPvt<tgPcellObserver> tgPcellObserverIterPvt;

// Its registration and state are kept in a private part, which is what the
// list holds.
class __attribute__((visibility("default"))) tgPcellFileObserver {
public:
    tgPcellFileObserver(tgUInt4 priority = 0, int enabled = 1);
    virtual ~tgPcellFileObserver();
    tgPcellFileObserver(const tgPcellFileObserver&) = delete;
    tgPcellFileObserver& operator=(const tgPcellFileObserver&) = delete;

    // The offset is where the sub master's data began in the file.
    virtual void onRead(tgDesign*, PcellFile*, unsigned long long) {}
    virtual void onPreAppend(tgDesign*, PcellFile*) {}
    virtual void onPostAppend(tgDesign*, PcellFile*) {}

    int isEnabled() const;
    void enable(int on);
    tgUInt4 getPriority() const;

private:
    tgPcellFileObserverPvt* pvt;
};

}  // namespace Tesselgrid_4
