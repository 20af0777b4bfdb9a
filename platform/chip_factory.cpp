#include "platform/machine.h"

namespace vx {

// Until the emulated chip lands, "emulated" is the silent stand-in.
std::unique_ptr<Opl2Device> makeChip(ChipKind kind) {
    switch (kind) {
    case ChipKind::Emulated:
    case ChipKind::Silent:
        return std::make_unique<SilentOpl2>();
    case ChipKind::None:
        return nullptr;
    }
    return nullptr;
}

}  // namespace vx
