#pragma once
// `overhead analytics`: prints the analytics calls still waiting for delivery, oldest first, one
// a line as "<number> <call as JSON>". Reads the saved data without creating it.

#include "app/Options.h"

namespace Overhead {

// Returns the process exit code.
int ListAnalytics(const Options& options);

}  // namespace Overhead
