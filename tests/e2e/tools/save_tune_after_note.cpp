// What "Save tune" writes after the edits that the recovery end-to-end test
// makes in the real program (edit mode on with Shift+Tab, then the note key
// Z): the same program on a headless PC is given the same keys and then the
// Save tune button, and saves TUNE.VXM into the folder given.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/headless/headless_host.h"
#include "shell/tracker.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_tune_after_note FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    vx::HeadlessConfig config;
    config.dos.drives = {};
    config.dos.drives[vx::kDriveC] = vx::Drive::folder(folder);
    config.dos.startDrive = vx::kDriveC;
    config.dos.startDirectory = folder;
    vx::HeadlessHost host(config);
    vx::Tracker* tracker = nullptr;
    host.start([&](vx::Machine& machine) {
        vx::Tracker program(machine);
        tracker = &program;
        const int code = program.run();
        tracker = nullptr;
        return code;
    });
    constexpr double kStep = 60;  // longer than a tick of the system timer: each input is seen
    host.runFor(2000);
    host.pressKey(0x0F, 0x00);  // Shift+Tab
    host.runFor(kStep);
    host.pressKey(0x2C, 'z');
    host.runFor(kStep);
    std::strcpy(tracker->fields.filename, "tune.vxm");
    const vx::Box& box = tracker->layout.buttons[vx::kButtonSaveTune].box;
    host.machine().mouse.setPosition(box.x + box.width / 2, box.y + box.height / 2);
    host.runFor(kStep);
    host.setMouseButtons(1);
    host.runFor(kStep);
    host.setMouseButtons(0);
    host.runFor(kStep);
    const bool saved = tracker->song.edited == 0 && std::filesystem::exists(folder / "tune.vxm");
    host.machine().requestQuit();
    host.runFor(3000);
    return saved && host.finished() ? 0 : 1;
}
