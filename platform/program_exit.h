#pragma once
#include <cstdint>

namespace vx {

// DOS "terminate": thrown by Dos::terminate and caught at the program's entry,
// so the program's stack unwinds normally and the host decides what exit means.
struct ProgramExit {
    uint8_t code;
};

}  // namespace vx
