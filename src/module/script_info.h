#pragma once
// The module's identity record, as GetScriptInfo hands it to the host.
#include "kalmira/host_abi.h"

namespace kalmira {

// The one copy: "Kalmira" in all three fields, zero-filled to the end of each.
extern const SCRIPT_INIT kScriptInfo;

}  // namespace kalmira
