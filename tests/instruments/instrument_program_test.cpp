#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

constexpr int kButtonBrowserMode = 12;
constexpr int kButtonSaveInstrument = 13;
constexpr uint8_t kAttackTensColumn = 29;

std::vector<uint8_t> hostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The host file that a DOS name stands for, in whatever case DOS gave it.
std::filesystem::path hostFileNamed(const std::filesystem::path& folder, const std::string& lowerCaseName) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        if (name == lowerCaseName)
            return entry.path();
    }
    return folder / lowerCaseName;
}

// The whole road through the running program: the instrument editor takes
// the focus, the user names and shapes instrument A, and saves it twice to
// the same name, refusing the overwrite once.
TEST(InstrumentEditorProgram, EditAndSaveAnInstrument) {
    RunningVorbix run;
    run.moveTo(600, 400);
    run.key(kShiftTab);  // edit mode on
    run.key(kEnter);     // focus to the instrument editor
    ASSERT_EQ(run.t().shell.focus, Focus::InstrumentEditor);
    run.type("Organ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(run.t().song.instruments[0].name), 7), "Organed");
    EXPECT_EQ(run.t().editor.instrumentColumn, 5);

    // A click on the attack's tens place of the current instrument, then 9: attack 15.
    run.click(8 * (3 + 38) + 4, 570);
    ASSERT_EQ(run.t().editor.instrumentColumn, kAttackTensColumn);
    run.type("9");
    EXPECT_EQ(run.t().song.instruments[0].registers[kMod60], 0xF0);

    run.clickButton(kButtonBrowserMode);
    std::strcpy(run.t().fields.filename, "organ");
    run.clickButton(kButtonSaveInstrument);
    const auto saved = hostFileNamed(run.folder.path(), "organ.ins");
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::vector<uint8_t> first = hostFile(saved);
    EXPECT_EQ(first, (std::vector<uint8_t>{0, 0, 0, 0, 0xF0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(test::statusShows(run.vga(), "Instrument has been saved.      "));
    EXPECT_STREQ(run.t().fields.filename, "organ.ins");

    // Decay 5 after it, then the same name again: "n" keeps the old file and
    // shows nothing; "y" replaces it.
    run.click(8 * (3 + 42) + 4, 570);
    run.type("5");
    run.clickButton(kButtonSaveInstrument);
    run.key(character('n'));
    EXPECT_EQ(hostFile(saved), first);
    EXPECT_TRUE(test::statusShows(run.vga(), "Instrument has been saved.      ")) << "no \"aborted\" for an instrument";
    run.clickButton(kButtonSaveInstrument);
    run.key(character('y'));
    EXPECT_EQ(hostFile(saved), (std::vector<uint8_t>{0, 0, 0, 0, 0xF5, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace vx
