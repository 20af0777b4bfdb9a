#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "browser/browser_fixture.h"
#include "sadt_fixture.h"
#include "screen/buttons.h"
#include "ui/ui_fixture.h"

namespace vx {
namespace {

using namespace test::keys;
using test::RunningVorbix;

constexpr int kListX = 500;
int rowY(int row) {
    return test::listLineY(row) + 5;
}

// One pattern: C# of octave 4 (note value 50) with instrument 1 in channel 2
// on row 0, at tempo 200 (play rate 80).
std::vector<uint8_t> oneNoteSong() {
    test::SadtFile file(1);
    file.tempo(200).assign(0, 2, 1).event(1, 0, 50, 1, 0, 0);
    const uint8_t instrument1[11] = {0x06, 0x21, 0x31, 0xF2, 0xF3, 0x74, 0x75, 0x01, 0x02, 0x10, 0x00};
    std::copy(instrument1, instrument1 + 11, file.bytes.begin() + sadt_layout::kInstruments);
    return file.bytes;
}

bool wrote(const std::vector<Opl2Write>& log, uint8_t reg, uint8_t value) {
    return std::any_of(log.begin(), log.end(), [&](const Opl2Write& w) { return w.reg == reg && w.value == value; });
}

TEST(SadtInTheProgram, AClickedSongLoadsAndPlaysItsNotes) {
    RunningVorbix run;
    test::writeHostFile(run.folder.path() / "tune.sa2", oneNoteSong());
    run.click(kListX, rowY(0));  // C:, which reads the directory again
    run.t().song.edited = 1;
    run.click(kListX, rowY(1));  // Tune.sa2
    run.key(character('n'));
    EXPECT_EQ(run.t().song.edited, 1);
    EXPECT_EQ(run.t().play.playRate, 50);

    run.click(kListX, rowY(1));
    run.key(character('y'));
    ASSERT_STREQ(run.t().fields.filename, "Tune.sa2");
    EXPECT_TRUE(test::statusShows(run.vga(), "SAdT-Tune loaded!               "));
    EXPECT_EQ(run.t().play.playRate, 80);

    run.pc().opl2.clearLog();
    run.clickButton(kButtonPlaySong);
    run.host.runFor(300);
    const std::vector<Opl2Write> log = run.host.opl2Log();
    // Channel 2's cells (registers x2h and x5h) take instrument 1, and its
    // note is keyed on in block 4.
    EXPECT_TRUE(wrote(log, 0x22, 0x21));
    EXPECT_TRUE(wrote(log, 0x25, 0x31));
    EXPECT_TRUE(wrote(log, 0xC2, 0x06));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const Opl2Write& w) {
        return w.reg == 0xB2 && (w.value & 0x20) && (w.value >> 2 & 7) == 4;
    }));
    EXPECT_EQ(run.pc().pit.reload(), kPitClockHz / 80);
    run.clickButton(kButtonStop);
}

}  // namespace
}  // namespace vx
