// Entry points of the two observer test libraries (A and B), which are the
// same source built twice.
#pragma once

#define TG_OBS_TEST_LIB_ENTRY(lib)                                                              \
    extern "C" {                                                                                \
    __attribute__((visibility("default"))) void* tgObsTestLib##lib##Slot();                     \
    __attribute__((visibility("default"))) void* tgObsTestLib##lib##List();                     \
    __attribute__((visibility("default"))) void* tgObsTestLib##lib##Versioned();                \
    __attribute__((visibility("default"))) void tgObsTestLib##lib##Install(unsigned revision);  \
    __attribute__((visibility("default"))) void tgObsTestLib##lib##InstallDef(unsigned revision); \
    __attribute__((visibility("default"))) unsigned tgObsTestLib##lib##NumInstalledDef();       \
    __attribute__((visibility("default"))) void tgObsTestLib##lib##Notify();                    \
    __attribute__((visibility("default"))) void* tgObsTestLib##lib##MakeObserver(int* calls);   \
    __attribute__((visibility("default"))) void tgObsTestLib##lib##DeleteObserver(void* obs);   \
    }

TG_OBS_TEST_LIB_ENTRY(A)
TG_OBS_TEST_LIB_ENTRY(B)
