#include "module/script_info.h"

namespace kalmira {

// Aggregate initialisation zero-fills the rest of each array.
const SCRIPT_INIT kScriptInfo = {"Kalmira", "Kalmira", "Kalmira"};

}  // namespace kalmira
