#ifndef KORVANTA_COMMUNICATION_CAPABILITYRECORDS_H
#define KORVANTA_COMMUNICATION_CAPABILITYRECORDS_H

// The capability records (Korvanta::Communication::Capability<T>, CapabilityList) under a name of
// their own, for code whose include path also holds another library's Capability.h ahead of
// this directory. A quoted include looks next to this file first, so this is always ours.
#include "Capability.h"

#endif
