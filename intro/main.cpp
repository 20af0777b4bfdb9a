#include "intro/intro.h"
#include "platform/sdl/sdl_host.h"

int main() {
    vx::SdlHost host({.title = "intro", .machine = {}});
    if (!host.open())
        return 1;
    return host.run(vx::runIntro);
}
