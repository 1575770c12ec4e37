#pragma once

// The eleven attributes that a multi-session result sample and snapshot register inside their
// Initialize(), read through their counter getters.

#include "DataSize.h"

/// The eleven attributes of a sample or snapshot, read from its counters (a missing counter makes
/// the description print the attribute as unavailable).
#define PV_HTTP_MULTI_REGISTER_ATTRIBUTES(Class)                                               \
    do {                                                                                       \
        const Class& self = *this;                                                             \
        RegisterAttribute("RxByteCount", [&self] { return DataSize(self.RxByteCountGet()); }); \
        RegisterAttribute("TxByteCount", [&self] { return DataSize(self.TxByteCountGet()); }); \
        RegisterAttribute("RxSpeed", &Class::RxSpeedGet);                                      \
        RegisterAttribute("TxSpeed", &Class::TxSpeedGet);                                      \
        RegisterAttribute("ConnectionsAttempted", &Class::ConnectionsAttemptedGet);            \
        RegisterAttribute("ConnectionsEstablished", &Class::ConnectionsEstablishedGet);        \
        RegisterAttribute("ConnectionsAborted", &Class::ConnectionsAbortedGet);                \
        RegisterAttribute("ConnectionsRefused", &Class::ConnectionsRefusedGet);                \
        RegisterAttribute("SessionsFinished", &Class::SessionsFinishedGet);                    \
        RegisterAttribute("SessionsAborted", &Class::SessionsAbortedGet);                      \
        RegisterAttribute("SessionsResetByPeer", &Class::SessionsResetByPeerGet);              \
    } while (false)
