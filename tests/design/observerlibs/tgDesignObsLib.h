// Entry points of the two design observer test libraries (A and B), which
// are the same source built twice.
#pragma once

#define TG_DESIGN_OBS_LIB_ENTRY(lib)                                                        \
    extern "C" {                                                                            \
    __attribute__((visibility("default"))) void* tgDesignObsLib##lib##Slot();               \
    __attribute__((visibility("default"))) void* tgDesignObsLib##lib##List();               \
    __attribute__((visibility("default"))) void* tgDesignObsLib##lib##Array();              \
    __attribute__((visibility("default"))) void* tgDesignObsLib##lib##Ordinary();           \
    __attribute__((visibility("default"))) void* tgDesignObsLib##lib##Foreign();            \
    __attribute__((visibility("default"))) void tgDesignObsLib##lib##InstallForeign();      \
    __attribute__((visibility("default"))) int tgDesignObsLib##lib##ForeignCalls();         \
    __attribute__((visibility("default"))) void* tgDesignObsLib##lib##MakeObserver(int*);   \
    __attribute__((visibility("default"))) void tgDesignObsLib##lib##DeleteObserver(void*); \
    }

TG_DESIGN_OBS_LIB_ENTRY(A)
