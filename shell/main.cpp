#include "platform/sdl/sdl_host.h"
#include "shell/tracker.h"

int main() {
    vx::SdlHost host({.title = "vorbix", .machine = {}});
    if (!host.open())
        return 1;
    return host.run(vx::runVorbix);
}
