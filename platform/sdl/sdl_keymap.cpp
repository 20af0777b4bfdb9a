/*
 * Maps SDL scancodes to the PC keys the emulated keyboard sees. Each entry holds a key's make
 * code, whether an E0 byte precedes it, BIOS words (scan code in the high byte, character in the
 * low) for the plain, Shift, Ctrl and Alt states, and whether the layout's text event should
 * decide its character. Small constexpr helpers build the entries of one list; a scancode-indexed
 * table over that list is built on the first lookup. A word of 0 means that state gives the BIOS
 * no key.
 */
#include "platform/sdl/sdl_keymap.h"

#include <array>

namespace vx {

namespace {

// One row of the list: the SDL scancode and the PC key it stands for.
struct Entry {
    SDL_Scancode scancode;
    PcKey key;
};

// Packs a BIOS key word, e.g. word(0x1E, 'a') gives 0x1E61.
constexpr uint16_t word(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}

// A key that types a character: its BIOS words for the US layout (the
// fallback when the window system sends no text) and with Ctrl and Alt.
constexpr Entry text(SDL_Scancode sc, uint8_t make, char lower, char upper, uint8_t ctrlChar, uint8_t altScan) {
    // A Ctrl character or Alt scan of 0 becomes word 0, so that combination reaches only the
    // controller, not the BIOS; e.g. text(SDL_SCANCODE_1, 0x02, '1', '!', 0, 0x78) has no Ctrl
    // word and an Alt word of 0x7800.
    return {sc,
            {make, false, word(make, static_cast<uint8_t>(lower)), word(make, static_cast<uint8_t>(upper)),
             ctrlChar ? word(make, ctrlChar) : uint16_t{0}, altScan ? word(altScan, 0) : uint16_t{0}, true}};
}
// Derives all four words from the lower-case letter. For 'a' with make 0x1E: plain 0x1E61, Shift
// 0x1E41 ('a' - 32 is 'A'), Ctrl 0x1E01 (the letter's place in the alphabet), Alt 0x1E00 (the make
// code with character 0).
constexpr Entry letter(SDL_Scancode sc, uint8_t make, char lower) {
    return text(sc, make, lower, static_cast<char>(lower - 32), static_cast<uint8_t>(lower - 'a' + 1), make);
}
// An extended key: character 0, with its own scan codes per shift state.
constexpr Entry extended(SDL_Scancode sc, uint8_t make, bool e0, uint8_t normal, uint8_t shifted, uint8_t ctrl,
                         uint8_t alt) {
    // The E0 flag is separate from the scan codes, so the grey Home and keypad 7 share make and
    // BIOS codes and differ only in that prefix. An Alt or Ctrl scan of 0 gives word 0, as for the
    // keypad's Alt state.
    return {sc,
            {make, e0, word(normal, 0), word(shifted, 0), ctrl ? word(ctrl, 0) : uint16_t{0},
             alt ? word(alt, 0) : uint16_t{0}, false}};
}
// For keys whose words follow no pattern, the four words are given whole, e.g. Escape's 0x011B.
constexpr Entry control(SDL_Scancode sc, uint8_t make, uint16_t normal, uint16_t shifted, uint16_t ctrl, uint16_t alt) {
    return {sc, {make, false, normal, shifted, ctrl, alt, false}};
}

// Each scancode should appear once: the table keeps a pointer to the last entry with a given
// scancode.
constexpr Entry kKeys[] = {
    control(SDL_SCANCODE_ESCAPE, 0x01, 0x011B, 0x011B, 0x011B, 0x0100),
    text(SDL_SCANCODE_1, 0x02, '1', '!', 0, 0x78),
    text(SDL_SCANCODE_2, 0x03, '2', '@', 0, 0x79),
    text(SDL_SCANCODE_3, 0x04, '3', '#', 0, 0x7A),
    text(SDL_SCANCODE_4, 0x05, '4', '$', 0, 0x7B),
    text(SDL_SCANCODE_5, 0x06, '5', '%', 0, 0x7C),
    text(SDL_SCANCODE_6, 0x07, '6', '^', 0x1E, 0x7D),
    text(SDL_SCANCODE_7, 0x08, '7', '&', 0, 0x7E),
    text(SDL_SCANCODE_8, 0x09, '8', '*', 0, 0x7F),
    text(SDL_SCANCODE_9, 0x0A, '9', '(', 0, 0x80),
    text(SDL_SCANCODE_0, 0x0B, '0', ')', 0, 0x81),
    text(SDL_SCANCODE_MINUS, 0x0C, '-', '_', 0x1F, 0x82),
    text(SDL_SCANCODE_EQUALS, 0x0D, '=', '+', 0, 0x83),
    control(SDL_SCANCODE_BACKSPACE, 0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    control(SDL_SCANCODE_TAB, 0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500),
    letter(SDL_SCANCODE_Q, 0x10, 'q'),
    letter(SDL_SCANCODE_W, 0x11, 'w'),
    letter(SDL_SCANCODE_E, 0x12, 'e'),
    letter(SDL_SCANCODE_R, 0x13, 'r'),
    letter(SDL_SCANCODE_T, 0x14, 't'),
    letter(SDL_SCANCODE_Y, 0x15, 'y'),
    letter(SDL_SCANCODE_U, 0x16, 'u'),
    letter(SDL_SCANCODE_I, 0x17, 'i'),
    letter(SDL_SCANCODE_O, 0x18, 'o'),
    letter(SDL_SCANCODE_P, 0x19, 'p'),
    text(SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{', 0x1B, 0x1A),
    text(SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}', 0x1D, 0x1B),
    control(SDL_SCANCODE_RETURN, 0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00),
    letter(SDL_SCANCODE_A, 0x1E, 'a'),
    letter(SDL_SCANCODE_S, 0x1F, 's'),
    letter(SDL_SCANCODE_D, 0x20, 'd'),
    letter(SDL_SCANCODE_F, 0x21, 'f'),
    letter(SDL_SCANCODE_G, 0x22, 'g'),
    letter(SDL_SCANCODE_H, 0x23, 'h'),
    letter(SDL_SCANCODE_J, 0x24, 'j'),
    letter(SDL_SCANCODE_K, 0x25, 'k'),
    letter(SDL_SCANCODE_L, 0x26, 'l'),
    text(SDL_SCANCODE_SEMICOLON, 0x27, ';', ':', 0, 0x27),
    text(SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"', 0, 0x28),
    text(SDL_SCANCODE_GRAVE, 0x29, '`', '~', 0, 0x29),
    text(SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|', 0x1C, 0x2B),
    text(SDL_SCANCODE_NONUSBACKSLASH, 0x56, '\\', '|', 0x1C, 0x2B),
    letter(SDL_SCANCODE_Z, 0x2C, 'z'),
    letter(SDL_SCANCODE_X, 0x2D, 'x'),
    letter(SDL_SCANCODE_C, 0x2E, 'c'),
    letter(SDL_SCANCODE_V, 0x2F, 'v'),
    letter(SDL_SCANCODE_B, 0x30, 'b'),
    letter(SDL_SCANCODE_N, 0x31, 'n'),
    letter(SDL_SCANCODE_M, 0x32, 'm'),
    text(SDL_SCANCODE_COMMA, 0x33, ',', '<', 0, 0x33),
    text(SDL_SCANCODE_PERIOD, 0x34, '.', '>', 0, 0x34),
    text(SDL_SCANCODE_SLASH, 0x35, '/', '?', 0, 0x35),
    text(SDL_SCANCODE_SPACE, 0x39, ' ', ' ', ' ', 0x39),
    extended(SDL_SCANCODE_F1, 0x3B, false, 0x3B, 0x54, 0x5E, 0x68),
    extended(SDL_SCANCODE_F2, 0x3C, false, 0x3C, 0x55, 0x5F, 0x69),
    extended(SDL_SCANCODE_F3, 0x3D, false, 0x3D, 0x56, 0x60, 0x6A),
    extended(SDL_SCANCODE_F4, 0x3E, false, 0x3E, 0x57, 0x61, 0x6B),
    extended(SDL_SCANCODE_F5, 0x3F, false, 0x3F, 0x58, 0x62, 0x6C),
    extended(SDL_SCANCODE_F6, 0x40, false, 0x40, 0x59, 0x63, 0x6D),
    extended(SDL_SCANCODE_F7, 0x41, false, 0x41, 0x5A, 0x64, 0x6E),
    extended(SDL_SCANCODE_F8, 0x42, false, 0x42, 0x5B, 0x65, 0x6F),
    extended(SDL_SCANCODE_F9, 0x43, false, 0x43, 0x5C, 0x66, 0x70),
    extended(SDL_SCANCODE_F10, 0x44, false, 0x44, 0x5D, 0x67, 0x71),
    // The grey block and the arrows.
    extended(SDL_SCANCODE_HOME, 0x47, true, 0x47, 0x47, 0x77, 0x97),
    extended(SDL_SCANCODE_UP, 0x48, true, 0x48, 0x48, 0x8D, 0x98),
    extended(SDL_SCANCODE_PAGEUP, 0x49, true, 0x49, 0x49, 0x84, 0x99),
    extended(SDL_SCANCODE_LEFT, 0x4B, true, 0x4B, 0x4B, 0x73, 0x9B),
    extended(SDL_SCANCODE_RIGHT, 0x4D, true, 0x4D, 0x4D, 0x74, 0x9D),
    extended(SDL_SCANCODE_END, 0x4F, true, 0x4F, 0x4F, 0x75, 0x9F),
    extended(SDL_SCANCODE_DOWN, 0x50, true, 0x50, 0x50, 0x91, 0xA0),
    extended(SDL_SCANCODE_PAGEDOWN, 0x51, true, 0x51, 0x51, 0x76, 0xA1),
    extended(SDL_SCANCODE_INSERT, 0x52, true, 0x52, 0x52, 0x92, 0xA2),
    extended(SDL_SCANCODE_DELETE, 0x53, true, 0x53, 0x53, 0x93, 0xA3),
    // The keypad, with Num Lock off as the tracker expects arrows there.
    extended(SDL_SCANCODE_KP_7, 0x47, false, 0x47, 0x47, 0x77, 0),
    extended(SDL_SCANCODE_KP_8, 0x48, false, 0x48, 0x48, 0x8D, 0),
    extended(SDL_SCANCODE_KP_9, 0x49, false, 0x49, 0x49, 0x84, 0),
    extended(SDL_SCANCODE_KP_4, 0x4B, false, 0x4B, 0x4B, 0x73, 0),
    extended(SDL_SCANCODE_KP_6, 0x4D, false, 0x4D, 0x4D, 0x74, 0),
    extended(SDL_SCANCODE_KP_1, 0x4F, false, 0x4F, 0x4F, 0x75, 0),
    extended(SDL_SCANCODE_KP_2, 0x50, false, 0x50, 0x50, 0x91, 0),
    extended(SDL_SCANCODE_KP_3, 0x51, false, 0x51, 0x51, 0x76, 0),
    control(SDL_SCANCODE_KP_ENTER, 0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600),
    control(SDL_SCANCODE_KP_MINUS, 0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00),
    control(SDL_SCANCODE_KP_PLUS, 0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00),
    control(SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x372A, 0x372A, 0x9600, 0x3700),
    // Modifiers: only make and break codes; the BIOS turns them into flags.
    {SDL_SCANCODE_LSHIFT, {0x2A, false, 0, 0, 0, 0, false}},
    {SDL_SCANCODE_RSHIFT, {0x36, false, 0, 0, 0, 0, false}},
    {SDL_SCANCODE_LCTRL, {0x1D, false, 0, 0, 0, 0, false}},
    {SDL_SCANCODE_RCTRL, {0x1D, true, 0, 0, 0, 0, false}},
    {SDL_SCANCODE_LALT, {0x38, false, 0, 0, 0, 0, false}},
    {SDL_SCANCODE_RALT, {0x38, true, 0, 0, 0, 0, false}},
    {SDL_SCANCODE_CAPSLOCK, {0x3A, false, 0, 0, 0, 0, false}},
};

// Pointers into kKeys, which has static storage, so they stay valid for the whole run; scancodes
// not in the list keep the value-initialised null.
struct Table {
    std::array<const PcKey*, SDL_NUM_SCANCODES> bySdl{};
    Table() {
        // Indexing by the enum value needs every listed scancode below SDL_NUM_SCANCODES, which
        // the std::array size assumes.
        for (const Entry& entry : kKeys)
            bySdl[entry.scancode] = &entry.key;
    }
};

}  // namespace

const PcKey* pcKeyFor(SDL_Scancode scancode) {
    // A function-local static, so the table is filled once, on the first call, and its
    // initialisation is thread-safe under C++11.
    static const Table table;
    // An SDL_Scancode may carry any value a cast gives it; out-of-range values are answered with
    // null instead of reading past the array.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return nullptr;
    // Null also for scancodes in range but not listed, which the host then ignores.
    return table.bySdl[scancode];
}

}  // namespace vx
