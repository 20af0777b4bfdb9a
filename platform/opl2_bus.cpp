/*
 * Routes the AdLib ports to an attached device and stamps each data write with the current sample
 * for the log and the observer. With no device, writes are dropped and status reads give FFh.
 */
#include "platform/opl2_bus.h"

#include <algorithm>

namespace vx {

void Opl2Bus::out(uint16_t port, uint8_t value) {
    if (port == 0x388) {
        address_ = value;
        if (device_)
            device_->writeAddress(value);
    } else if (port == 0x389) {
        if (device_)
            device_->writeData(value);
        // address_ is kept here because the device interface offers no way to read the selected
        // register back.
        const Opl2Write write{sample_, address_, value};
        if (logging_)
            log_.push_back(write);
        if (observer_)
            observer_(write);
    }
}

uint8_t Opl2Bus::in(uint16_t port) {
    if (port != 0x388 || !device_)
        return 0xFF;
    return device_->readStatus();
}

void Opl2Bus::generate(int16_t* out, size_t samples) {
    if (device_)
        device_->generate(out, samples);
    else
        std::fill(out, out + samples, int16_t{0});
}

void SilentOpl2::generate(int16_t* out, size_t samples) {
    std::fill(out, out + samples, int16_t{0});
}

}  // namespace vx
