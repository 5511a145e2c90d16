#include "content/random.h"

#include <cmath>

#include "text/datetime.h"

namespace kalmira {

void CRandom::SeedFromClock() {
  // Seconds since 1970-01-01 (day 25569 of the date-time scale).
  double seconds = std::floor((Now() - 25569.0) * 86400.0 + 1e-6);
  Seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds)));
}

}  // namespace kalmira
