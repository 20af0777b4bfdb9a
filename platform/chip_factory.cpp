/*
 * Builds the OPL2 device for a ChipKind: the emulator, a silent device, or null for None and
 * unlisted values.
 */
#include "platform/machine.h"
#include "platform/opl2/opl2.h"

namespace vx {

std::unique_ptr<Opl2Device> makeChip(ChipKind kind) {
    switch (kind) {
        case ChipKind::Emulated:
            return std::make_unique<Opl2>();
        case ChipKind::Silent:
            return std::make_unique<SilentOpl2>();
        case ChipKind::None:
            return nullptr;
    }
    return nullptr;
}

}  // namespace vx
