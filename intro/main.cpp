#include "intro/intro.h"
#include "platform/sdl/sdl_host.h"

int main() {
    // The intro plays no music: no sound device, and a card that stays silent.
    vx::MachineConfig machine;
    machine.chip = vx::ChipKind::Silent;
    vx::SdlHost host({.title = "intro", .machine = machine, .sound = false});
    if (!host.open())
        return 1;
    return host.run(vx::runIntro);
}
