/*
 * Shows a help page across the whole window and returns to the main screen on any key. The page is
 * built at compile time. compose joins repeated pieces into fixed-length lines and stops the build
 * when a length is wrong. kHelpLines lists each line with its placement and the step down to the
 * next line. showHelp fades out, then draws the frame and the lines, each a colour-0 shadow in
 * planes 0..2 with the text in plane 3. It lends entry 8 to the text, fades in and waits for a
 * key. It then clears plane 3, redraws the main screen, restores the scroll and the colour, and
 * fades back in.
 */
#include "shell/help_page.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "screen/drawing.h"
#include "screen/pointer.h"
#include "screen/screen_layout.h"
#include "screen/text.h"
#include "screen/video_mode.h"
#include "shell/level_meters.h"
#include "shell/main_screen.h"
#include "shell/palette_fade.h"
#include "shell/quit.h"
#include "shell/tracker.h"

namespace vx {

namespace {

// A text made of repeated pieces, checked for its length when compiled.
struct Piece {
    const char* text;
    int times;
};

template <size_t Length>
constexpr std::array<char, Length + 1> compose(std::initializer_list<Piece> pieces) {
    // The array is zero-filled, so its extra last element ends the string.
    std::array<char, Length + 1> line{};
    size_t at = 0;
    for (const Piece& piece : pieces)
        for (int k = 0; k < piece.times; ++k)
            for (const char* c = piece.text; *c != '\0'; ++c)
                line.at(at++) = *c;
    // A throw reached during constexpr evaluation is not a constant expression, so a wrong length
    // becomes a compile error.
    if (at != Length)
        throw "a help line has the wrong length";
    return line;
}

// Shade and block characters: light, medium, dark shade, full, upper and lower half.
constexpr auto kBannerTop = compose<43>({{"\xB0\xB1\xB2\xDB", 1}, {"\xDC", 35}, {"\xDB\xB2\xB1\xB0", 1}});
// 7 + 7 + 15 + 7 + 7 = 43 characters, the same width as the banner's top and bottom (4 + 35 + 4).
constexpr auto kBannerMiddle = compose<43>({{"\xB0\xB1\xB2\xDB\xDB\xB2\xB1", 1},
                                            {"\xB0", 7},
                                            {"  V O R B I X  ", 1},
                                            {"\xB0", 7},
                                            {"\xB1\xB2\xDB\xDB\xB2\xB1\xB0", 1}});
constexpr auto kBannerBottom = compose<43>({{"\xB0\xB1\xB2\xDB", 1}, {"\xDF", 35}, {"\xDB\xB2\xB1\xB0", 1}});
constexpr auto kRule = compose<83>({{"\xC4", 83}});
// 26 + 30 + 27 = 83 characters, the width of kRule.
constexpr auto kClosingRule = compose<83>({{"\xC4", 26}, {" 12.12.2026 - the VORBIX team ", 1}, {"\xC4", 27}});

constexpr int kFirstLineY = 6;
constexpr int kCentreX = 360;
constexpr int kLeftX = 10;
constexpr uint8_t kShadowColour = 0;
constexpr int kShadowDx = 3;
constexpr int kShadowDy = 2;
// Palette entry 8 is the colour that plane 3 alone shows and also the pointer's colour.
constexpr int kPointerColour = 8;
constexpr PaletteEntry kHelpTextColour = {61, 62, 63};
constexpr Box kHelpFrame = {kBoxNoFill, 0, 0, kScreenWidth, kVisibleLines, 5, 1};

void drawHelpLines(Tracker& t) {
    int y = kFirstLineY;
    for (const HelpLine* line = kHelpLines; line->kind != HelpLine::kEnd; ++line) {
        const int length = static_cast<int>(std::strlen(line->text));
        // A centred line starts half its width left of x = 360, at 8 pixels a character: 43
        // characters give 360 − 172 = 188.
        const int x = line->kind == HelpLine::kCentred ? kCentreX - 4 * length : kLeftX;
        // Byte alignment moves 188 down to 184.
        const int x8 = x & ~7;  // plane 3 text is byte-aligned
        // The shadow goes first, three pixels right and two down, in colour 0 in planes 0..2; the
        // plane 3 text then shows colour 8 over it.
        drawPixelText(t, x8 + kShadowDx, y + kShadowDy, line->text, kShadowColour);
        drawPlane3Text(t, x8, y, line->text);
        y += line->advance;
    }
}

// The page's text lives in plane 3 of the visible window's lines.
void clearPlane3(Tracker& t) {
    planar::beginDirectWrites(t.pc, 0x08);
    // Only the first 480 × 90 = 43200 bytes of plane 3 are cleared, from address 0, the window
    // that setScrollTop(t, 0) shows.
    for (uint32_t at = 0; at < static_cast<uint32_t>(kVisibleLines * kBytesPerLine); ++at)
        t.pc.vga.writeMemory(at, 0);
    planar::endWrites(t.pc);
}

}  // namespace

// The third field is the step from this line's y to the next line's y; kEnd stops drawHelpLines.
const HelpLine kHelpLines[] = {
    {HelpLine::kCentred, kBannerTop.data(), 10},
    {HelpLine::kCentred, kBannerMiddle.data(), 10},
    {HelpLine::kCentred, kBannerBottom.data(), 18},
    {HelpLine::kCentred, kRule.data(), 14},
    {HelpLine::kCentred, "Welcome to VORBIX, a tracker for nine channels of FM synthesis!", 15},
    {HelpLine::kCentred, "VORBIX was written from its first line on by the VORBIX team,", 12},
    {HelpLine::kCentred, "who built its editors, its replay engine and its screen one part at a time.", 14},
    {HelpLine::kCentred, kRule.data(), 14},
    {HelpLine::kCentred, "Available keyboard-shortcuts:", 15},
    {HelpLine::kFromLeft, "[SHIFT]+[F1-F7]  ->  Switches on the selected octave.", 12},
    {HelpLine::kFromLeft, "  [SHIFT]+[TAB]  ->  Turns on/off the editmode for paterneditor and instrumenteditor.", 12},
    {HelpLine::kFromLeft, "          [TAB]  ->  Pushes the cursor in patterneditor into next track.", 12},
    {HelpLine::kFromLeft, "        [SPACE]  ->  Used to mark a block in patterneditor", 12},
    {HelpLine::kFromLeft, "    [BACKSPACE]  ->  Kills the current event in patterneditor.", 12},
    {HelpLine::kFromLeft, "       [RETURN]  ->  Swaps the cursor between pattern- and instrumenteditor.", 12},
    {HelpLine::kFromLeft, "    [ALT]+[A-X]  ->  You can activate an instrument in instrumenteditor directly!", 12},
    {HelpLine::kFromLeft, " [CTRL]+[RiGHT]  ->  Go forward in pattern-table editor", 12},
    {HelpLine::kFromLeft,
     "  [CTRL]+[L\xEE"
     "FT]  ->  Go one step back in pattern-table editor",
     14},
    {HelpLine::kCentred, kRule.data(), 14},
    {HelpLine::kCentred, "Short list of the available song-commands:", 15},
    {HelpLine::kFromLeft, " 0xy  ->  Perform arpeggio (x=Step1, y=Step2)", 12},
    {HelpLine::kFromLeft, " 1xx  ->  Slide frequence up. (xx=speed from 1 to 99)", 12},
    {HelpLine::kFromLeft, " 2xx  ->  Slide frequence down. (xx=speed from 1 to 99)", 12},
    {HelpLine::kFromLeft, " 3xy  ->  Set Carrier-/Modulatorintensity (x=1-9 set carrier  /  y=1-9 set modulator)", 12},
    {HelpLine::kFromLeft, " 4xx  ->  Set the volume (xx=0 to 63)", 12},
    {HelpLine::kFromLeft, " 5xx  ->  Jump into pattern (xx=0-63, points into patterntable!)", 12},
    {HelpLine::kFromLeft, " 6xx  ->  Means a patternbreak (xx=start line in next pattern)", 12},
    {HelpLine::kFromLeft, " 7xx  ->  Set songspeed -> xx=1-31 (delay), xx=32-99 (playfrequence), xx=0 (18.2Hz-mode)",
     14},
    {HelpLine::kFromLeft, " 8xx  ->  Toneportamento (xx=0-99, pitches to the selected frequence)", 12},
    {HelpLine::kFromLeft, " 9xy  ->  Extendet Command...", 11},
    {HelpLine::kFromLeft, "          0y  ->  Define Cell-Tremolo (y=0=1dB - y=1=4.8dB)", 11},
    {HelpLine::kFromLeft, "          1y  ->  Define Cell-Vibrato (y=0=7/100 - y=1=14/100)", 11},
    {HelpLine::kFromLeft, "          2y  ->  Increase volume fast (y=step)", 11},
    {HelpLine::kFromLeft, "          3y  ->  Decrease volume fast (y=step)", 11},
    {HelpLine::kFromLeft, "          4y  ->  Increase volume fine (y=step)", 11},
    {HelpLine::kFromLeft, "          5y  ->  Decrease volume fine (y=step)", 22},
    {HelpLine::kCentred, kClosingRule.data(), 14},
    {HelpLine::kEnd, nullptr, 0},
};

void showHelp(Tracker& t) {
    fadeOut(t);
    erasePointer(t);
    // The page is drawn from the top of video memory, so the window moves there without changing
    // scrollTop.
    setScrollTop(t, 0);
    fillBackground(t);
    drawBox(t, kHelpFrame);
    drawHelpLines(t);
    // The pointer's colour is kept, since entry 8 is lent to the help text and given back
    // afterwards.
    const PaletteEntry pointerColour = t.screen.targetPalette[kPointerColour];
    t.screen.targetPalette[kPointerColour] = kHelpTextColour;
    fadeIn(t);

    Keyboard& keyboard = t.pc.keyboard;
    // The loop waits for a key while checking for a quit request; the key is then read and
    // discarded.
    while (!keyboard.keyWaiting())
        quitIfRequested(t);
    (void)keyboard.readKey();

    fadeOut(t);
    // Plane 3 is emptied first; otherwise the help text would stay in colour 8 over the main
    // screen.
    clearPlane3(t);
    drawScreen(t);
    // The window goes back to the kept scrollTop.
    setScrollTop(t, t.screen.scrollTop);
    t.screen.targetPalette[kPointerColour] = pointerColour;
    fadeIn(t);
    // The pointer is redrawn at its last position, and the window may scroll to keep it inside.
    followPointer(t, t.shell.lastPointerX, t.shell.lastPointerY);
    clearLevelMeters(t);
}

}  // namespace vx
