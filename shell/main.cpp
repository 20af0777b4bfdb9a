#include "platform/sdl/sdl_host.h"
#include "shell/recovery_copy.h"
#include "shell/tracker.h"

int main() {
    vx::MachineConfig machine;
    // Drive F: is the folder of the recovery copies.
    if (const auto state = vx::hostStateFolder("vorbix"); !state.empty())
        machine.dos.drives[vx::kRecoveryDrive] = vx::Drive::folder(state);
    vx::SdlHost host({.title = "vorbix", .machine = machine});
    if (!host.open())
        return 1;
    return host.run(vx::runVorbix);
}
