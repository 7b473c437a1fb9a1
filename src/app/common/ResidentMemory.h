#pragma once
// How much memory the process holds right now, for the soak runs that watch it stay flat.

namespace App {

/// The process's resident set (VmRSS of /proc/self/status), in kB; -1 where the system does not say.
long ResidentKilobytes();

}  // namespace App
