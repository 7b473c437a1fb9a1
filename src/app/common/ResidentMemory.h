#pragma once
// How much memory the process holds right now, for the soak runs that watch it stay flat.

namespace App {

/// The process's resident set (VmRSS of /proc/self/status), in kB; -1 where the system does not say.
long ResidentKilobytes();

/// The heap blocks in use right now, in kB: what the program holds, without the freed blocks an
/// allocator keeps (AddressSanitizer's quarantine fills the resident set by hundreds of MB).
/// -1 where the allocator does not say.
long HeapInUseKilobytes();

}  // namespace App
