#include "platform/pit.h"

namespace vx {

void Pit::out(uint16_t port, uint8_t value) {
    if (port == 0x43) {
        // A control word for counter 0 restarts the low/high byte sequence.
        if ((value >> 6) == 0)
            expectHighByte_ = false;
        return;
    }
    if (port != 0x40)
        return;
    if (!expectHighByte_) {
        pendingLow_ = value;
        expectHighByte_ = true;
    } else {
        count_ = static_cast<uint16_t>(pendingLow_ | (value << 8));
        expectHighByte_ = false;
    }
}

}  // namespace vx
