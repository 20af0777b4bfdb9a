/*
 * Tests the keyboard's BIOS key buffer, its controller ports 60h and 64h when BIOS delivery is
 * off, and its shift-flag reads. Shift flags set and cleared between two reads are still reported
 * once. A separate thread feeds controller bytes to check their order. The mouse driver tests
 * cover position clamping to the set ranges, an absent driver, the defaults after a software
 * reset, and a short click that is reported once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace vx {
namespace {

TEST(Keyboard, BufferKeepsOrderAndDropsKeysWhenFull) {
    Keyboard keyboard;
    EXPECT_FALSE(keyboard.keyWaiting());
    // Twenty keys exceed kBufferSlots. The count stays at capacity and the first key pushed is
    // read first, so the oldest keys are kept and the newest dropped.
    for (int i = 0; i < 20; ++i)
        keyboard.pushKey({static_cast<uint8_t>(0x10 + i), static_cast<uint8_t>('a' + i)});
    EXPECT_EQ(keyboard.buffered(), Keyboard::kBufferSlots);
    EXPECT_TRUE(keyboard.keyWaiting());
    EXPECT_TRUE(keyboard.keyWaiting()) << "asking does not take the key";
    EXPECT_EQ(keyboard.readKey(), (BiosKey{0x10, 'a'}));
    // The word holds the scan code in the high byte and the character in the low byte: the second
    // key is 11h with 'b' (62h), giving 1162h.
    EXPECT_EQ(keyboard.readKey().word(), 0x1162);
}

TEST(Keyboard, MaskedInterruptLeavesKeysToTheControllerPort) {
    Keyboard keyboard;
    // With BIOS delivery off, the BIOS key never shows in keyWaiting. Port 64h bit 0 is set while
    // a controller byte is pending, and port 60h returns the bytes in the order pushed.
    keyboard.setBiosDelivery(false);
    keyboard.pushKey({0x01, 0x1B});
    keyboard.pushControllerByte(0x01);
    keyboard.pushControllerByte(0x81);
    EXPECT_FALSE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.in(0x64) & 1, 1);
    EXPECT_EQ(keyboard.in(0x60), 0x01);
    EXPECT_EQ(keyboard.in(0x60), 0x81);
    EXPECT_EQ(keyboard.in(0x64) & 1, 0);
    EXPECT_EQ(keyboard.in(0x60), 0x81) << "the port keeps its last byte";
}

// The host sets the shift flags as keys go down and up; the program reads them
// whenever its loop gets there.
struct ShiftTapCase {
    const char* name;
    std::vector<uint16_t> hostStates;  // flags set one after the other before the first read
    uint16_t firstRead;
    uint16_t secondRead;
};

// firstRead is every flag set at any point since the previous read, ORed together; secondRead is
// the last state set. In "released_while_another_is_held" the first read shows all four flags, and
// the second shows only Alt still held.
const ShiftTapCase kShiftTapCases[] = {
    {"right_ctrl_tapped", {shift::kCtrl | shift::kRightCtrl, 0}, shift::kCtrl | shift::kRightCtrl, 0},
    {"right_alt_tapped", {shift::kAlt | shift::kRightAlt, 0}, shift::kAlt | shift::kRightAlt, 0},
    {"both_tapped_one_after_the_other",
     {shift::kCtrl | shift::kRightCtrl, 0, shift::kAlt | shift::kRightAlt, 0},
     shift::kCtrl | shift::kRightCtrl | shift::kAlt | shift::kRightAlt,
     0},
    {"right_ctrl_held",
     {shift::kCtrl | shift::kRightCtrl},
     shift::kCtrl | shift::kRightCtrl,
     shift::kCtrl | shift::kRightCtrl},
    {"released_while_another_is_held",
     {shift::kRightAlt | shift::kAlt, shift::kRightAlt | shift::kAlt | shift::kRightCtrl | shift::kCtrl,
      shift::kRightAlt | shift::kAlt},
     shift::kRightAlt | shift::kAlt | shift::kRightCtrl | shift::kCtrl,
     shift::kRightAlt | shift::kAlt},
    {"nothing", {0}, 0, 0},
};

class ShiftTap : public ::testing::TestWithParam<ShiftTapCase> {};

TEST_P(ShiftTap, APressReleasedBeforeAReadIsReportedHeldOnce) {
    Keyboard keyboard;
    for (uint16_t flags : GetParam().hostStates)
        keyboard.setShiftFlags(flags);
    EXPECT_EQ(keyboard.shiftFlags(), GetParam().firstRead);
    EXPECT_EQ(keyboard.shiftFlags(), GetParam().secondRead);
}

INSTANTIATE_TEST_SUITE_P(Keys, ShiftTap, ::testing::ValuesIn(kShiftTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Keyboard, MakeAndBreakCodesFromTheHostThreadArriveInOrder) {
    Keyboard keyboard;
    keyboard.setBiosDelivery(false);
    constexpr int kKeys = 500;
    // Shared count of bytes taken. The host waits after each make and break pair until both are
    // read, so the controller never holds more than two unread bytes.
    std::atomic<int> read{0};
    std::thread host([&] {
        for (int i = 0; i < kKeys; ++i) {
            keyboard.pushControllerByte(uint8_t(i & 0x7F));
            keyboard.pushControllerByte(uint8_t((i & 0x7F) | 0x80));
            // The controller holds only a few bytes: wait until these are read.
            while (read.load() < 2 * (i + 1))
                std::this_thread::yield();
        }
    });
    std::vector<uint8_t> got;
    // Busy-polls status bit 0 and takes a byte only when one is pending, until all 1000 bytes have
    // arrived.
    while (got.size() < 2 * kKeys) {
        if (keyboard.in(0x64) & 1) {
            got.push_back(keyboard.in(0x60));
            read.store(int(got.size()));
        }
    }
    host.join();
    for (int i = 0; i < kKeys; ++i) {
        ASSERT_EQ(got[size_t(2 * i)], i & 0x7F) << "key " << i;
        ASSERT_EQ(got[size_t(2 * i + 1)], (i & 0x7F) | 0x80) << "key " << i;
    }
}

TEST(MouseDriver, PositionStaysWithinTheRangesSet) {
    MouseDriver mouse;
    ASSERT_TRUE(mouse.reset());
    // Moves and setPosition are clamped to the inclusive ranges, and narrowing a range pulls the
    // current position into it.
    mouse.setHorizontalRange(0, 708);
    mouse.setVerticalRange(0, 697);
    mouse.setPosition(0, 0);
    mouse.move(-5, -5);
    EXPECT_EQ(mouse.read().x, 0);
    mouse.move(1000, 1000);
    EXPECT_EQ(mouse.read().x, 708);
    EXPECT_EQ(mouse.read().y, 697);
    mouse.setPosition(100, 700);  // beyond the range: limited to it
    EXPECT_EQ(mouse.read().y, 697);
    mouse.setVerticalRange(0, 199);
    EXPECT_EQ(mouse.read().y, 199) << "a narrower range pulls the pointer in";
}

TEST(MouseDriver, AbsentDriverReportsNothing) {
    MouseDriver mouse;
    // An uninstalled driver fails reset and reports no buttons, whatever is pressed.
    mouse.setInstalled(false);
    EXPECT_FALSE(mouse.reset());
    mouse.setButtons(1);
    EXPECT_EQ(mouse.read().buttons, 0);
}

TEST(MouseDriver, SoftwareResetRestoresTheDefaultRanges) {
    MouseDriver mouse;
    mouse.reset();
    mouse.setHorizontalRange(0, 708);
    mouse.setPosition(700, 10);
    // Software reset succeeds and puts the horizontal maximum back at 639, pulling x = 700 inside.
    EXPECT_TRUE(mouse.softwareReset());
    EXPECT_EQ(mouse.maxX(), 639);
    EXPECT_LE(mouse.read().x, 639);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(MouseDriver, AClickShorterThanOnePollIsSeenOnce) {
    MouseDriver mouse;
    mouse.reset();
    // The press is latched until a read, so the first read shows button 1 and the next one the
    // release.
    mouse.setButtons(1);
    mouse.setButtons(0);  // released before the program looked
    EXPECT_EQ(mouse.read().buttons, 1);
    EXPECT_EQ(mouse.read().buttons, 0);
    mouse.setButtons(2);
    EXPECT_EQ(mouse.read().buttons, 2);
    EXPECT_EQ(mouse.read().buttons, 2) << "a held button stays down";
}

}  // namespace
}  // namespace vx
