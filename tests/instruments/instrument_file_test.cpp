/*
 * Checks the instrument file code in three steps: byte images through encodeInstrumentFile and
 * decodeInstrumentFile, then readInstrumentFile, loadFile and saveInstrument on a tracker rig
 * whose folder is the DOS drive, and last the shared test files. The decoder picks its layout by
 * marker, trying AIE before SCRI and falling back to the own interleaved layout, and any register
 * it cannot reach is read as zero. The InstrumentFiles fixture writes host files and sets the
 * Filename field. It then reads the status line and the instrument list back from VGA plane 1, so
 * each load or save is judged by what reaches the disk, the song and the screen.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include "support/file_size_limit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editors/instrument_editor.h"
#include "files/file_commands.h"
#include "files/file_loader.h"
#include "files/instrument_file.h"
#include "instruments/instrument_screen.h"
#include "shell/play_commands.h"
#include "support/test_paths.h"

namespace vx {
namespace {

using Bytes = std::vector<uint8_t>;
using Registers = std::array<uint8_t, kInstrumentRegisterCount>;

// Screen line and byte column of the status message; status() reads 32 double-height cells from
// there.
constexpr int kStatusLine = 171;
constexpr int kStatusByteColumn = 50;

// Copies the first kInstrumentRegisterCount bytes, so the source must hold at least that many; one
// EXPECT_EQ can then compare whole register sets.
Registers registersOf(const uint8_t* bytes) {
    Registers r{};
    std::copy_n(bytes, r.size(), r.begin());
    return r;
}

// The 0xEE filler makes any byte read from the wrong place show up as 0xEE; the marker is copied
// without its terminating zero.
Bytes withMarker(size_t size, size_t at, const char* marker) {
    Bytes file(size, 0xEE);
    std::memcpy(file.data() + at, marker, std::strlen(marker));
    return file;
}

// Registers 1..11 make the layout readable: index 0 pairs with 5 as 1,6, index 1 with 6 as 2,7,
// and so on; index 10 (value 11) follows, and a zero closes the twelve bytes.
TEST(InstrumentFileFormat, TheOwnFileInterleavesModulatorAndCarrierAndEndsInZero) {
    Instrument c = Instrument::defaultInstrument();
    for (int r = 0; r < kInstrumentRegisterCount; ++r)
        c.registers[r] = uint8_t(r + 1);
    const InstrumentFileImage expected = {0x01, 0x06, 0x02, 0x07, 0x03, 0x08, 0x04, 0x09, 0x05, 0x0A, 0x0B, 0x00};
    EXPECT_EQ(encodeInstrumentFile(c), expected);
}

TEST(InstrumentFileFormat, EachLayoutIsRecognisedByItsMarkerAndReadFromItsOwnPlaces) {
    // An AIE file: register bytes at 23..33 hold their own offsets.
    Bytes aie = withMarker(34, 20, "AIE");
    // Each byte equals its own offset, so the expected registers below name the offsets they come
    // from, e.g. register 0 from 33 and register 7 from 23.
    for (uint8_t i = 23; i < 34; ++i)
        aie[i] = i;
    // Thirty bytes keep the marker at 20..22 but lose offsets 30..33, so registers 0, 1, 5 and 6
    // come out as zero.
    Bytes aieShort(aie.begin(), aie.begin() + 30);
    // A SCRI file: the own order at 16..26, the release nibbles inverted.
    Bytes scri = withMarker(80, 76, "SCRI");
    // Deinterleaved, 0x3A lands in register 3 and 0x5F in register 8; inverting their low nibbles
    // gives 0x35 (A to 5) and 0x50 (F to 0).
    const uint8_t scriRegisters[] = {0x21, 0x31, 0x10, 0x00, 0xF2, 0xF4, 0x3A, 0x5F, 0x01, 0x02, 0x0C};
    std::copy(std::begin(scriRegisters), std::end(scriRegisters), scri.begin() + 16);
    Bytes both = scri;
    std::memcpy(both.data() + 20, "AIE", 3);
    // Seventy-nine bytes keep only the first three marker bytes at 76..78, so the file is read as
    // own layout from offset 0, which is all filler.
    Bytes scriTooShort(scri.begin(), scri.begin() + 79);
    // The nonzero twelfth byte is ignored by the decoder.
    const Bytes own = {0x01, 0x06, 0x02, 0x07, 0x03, 0x08, 0x04, 0x09, 0x05, 0x0A, 0x0B, 0x77};
    const Bytes ownShort = {0x01, 0x06, 0x02, 0x07, 0x03};
    // With no marker, the own layout takes offsets 0..10: 'S' at 0 goes to register 0, 'B' at 1 to
    // register 5, 'I' at 2 to register 1.
    Bytes sbi = {'S', 'B', 'I', 0x1A, 'H', 'a', 'm', 'm', 'o', 'n', 'd', 0};

    struct Case {
        const char* what;
        Bytes file;
        InstrumentFileLayout layout;
        Registers registers;  // in the instrument's order
    };
    const Case cases[] = {
        {"own", own, InstrumentFileLayout::own, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"own, cut short: zeros for the rest", ownShort, InstrumentFileLayout::own, {1, 2, 3, 0, 0, 6, 7, 0, 0, 0, 0}},
        {"empty", {}, InstrumentFileLayout::own, {}},
        {"AIE", aie, InstrumentFileLayout::aie, {33, 31, 24, 26, 28, 32, 30, 23, 25, 27, 29}},
        {"AIE, cut short", aieShort, InstrumentFileLayout::aie, {0, 0, 24, 26, 28, 0, 0, 23, 25, 27, 29}},
        {"SCRI: release nibbles inverted",
         scri,
         InstrumentFileLayout::scri,
         {0x21, 0x10, 0xF2, 0x35, 0x01, 0x31, 0x00, 0xF4, 0x50, 0x02, 0x0C}},
        {"both markers: AIE is looked for first",
         both,
         InstrumentFileLayout::aie,
         {both[33], both[31], both[24], both[26], both[28], both[32], both[30], both[23], both[25], both[27],
          both[29]}},
        {"a SCRI marker cut off is no marker",
         scriTooShort,
         InstrumentFileLayout::own,
         {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"no instrument at all",
         sbi,
         InstrumentFileLayout::own,
         {'S', 'I', 'H', 'm', 'o', 'B', 0x1A, 'a', 'm', 'n', 'd'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstrumentFileContents read = decodeInstrumentFile(c.file);
        EXPECT_EQ(read.layout, c.layout);
        EXPECT_EQ(registersOf(read.registers), c.registers);
    }
}

class InstrumentFiles : public test::InstrumentScreenTest {
  protected:
    std::filesystem::path drive() { return rig.folder.path(); }
    void putFile(const std::string& name, const Bytes& bytes) {
        std::ofstream out(drive() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Bytes fileBytes(const std::string& name) {
        std::ifstream in(drive() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Zeroing the whole field first means no byte of a longer earlier name survives past the new
    // terminator.
    void setFilename(const char* name) {
        std::memset(t().fields.filename, 0, sizeof t().fields.filename);
        std::strcpy(t().fields.filename, name);
    }
    std::string status() { return lineText(kStatusLine, kStatusByteColumn, 32, true); }
    std::string nameOf(int number) {
        // The raw name bytes, padding included, so a wrong pad byte also fails the comparison.
        return {reinterpret_cast<const char*>(instrument(number).name), kInstrumentNameBytes};
    }
};

// Pads with 0xFF by default, the byte that fills unused name positions in the expected instrument
// names.
std::string padded(const std::string& text, size_t size, char pad = '\xFF') {
    std::string out = text;
    out.resize(size, pad);
    return out;
}

TEST_F(InstrumentFiles, ALoadedFileFillsTheCurrentInstrumentAndNamesItAfterTheFile) {
    struct Case {
        const char* field;  // the name in the "Filename:" field
        const char* name;   // what the instrument is called afterwards
    };
    const Case cases[] = {
        {"Bass.ins", "Bass.ins"},
        {"A b.ins",
         "A\xFF"
         "b.ins"},
        {"Averylongnam.ins", "Averylongnam"},  // at most twelve characters
    };
    // Own layout with nothing inverted: file byte 6 (0x53) becomes register 3 and byte 7 (0x56)
    // becomes register 8, as the check below expects.
    putFile("x.ins", {0x21, 0x31, 0x10, 0x00, 0xF2, 0xF4, 0x53, 0x56, 0x01, 0x02, 0x0C, 0x00});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A long old name, so any leftover byte of it would show in place of the padding.
        setName(2, "unnamed and much more");
        t().editor.currentInstrument = 2;
        t().song.edited = 1;
        // Copies of the neighbours B and D, compared byte for byte after the load.
        const Instrument others[2] = {instrument(1), instrument(3)};
        setFilename(c.field);
        const int handle = rig.pc().dos.open("x.ins");
        ASSERT_GE(handle, 0);
        // The expected registers come from offset 0, so they only match if the reader starts from
        // the file's beginning and not from the current position.
        rig.pc().dos.read(handle, std::array<uint8_t, 5>{}.data(), 5);  // the loader leaves the file anywhere

        readInstrumentFile(t(), handle);
        rig.pc().dos.close(handle);

        EXPECT_EQ(nameOf(2), padded(c.name, kInstrumentNameBytes));
        EXPECT_EQ(registersOf(instrument(2).registers),
                  (Registers{0x21, 0x10, 0xF2, 0x53, 0x01, 0x31, 0x00, 0xF4, 0x56, 0x02, 0x0C}));
        EXPECT_EQ(std::memcmp(&instrument(1), &others[0], sizeof(Instrument)), 0);
        EXPECT_EQ(std::memcmp(&instrument(3), &others[1], sizeof(Instrument)), 0);
        EXPECT_EQ(t().song.edited, 1) << "an instrument load is no edit";
        EXPECT_EQ(status(), "Instrument has been loaded.     ");
        // Index 2 is shown as letter C, and a 0xFF in the name is drawn as a blank.
        std::string shown = std::string("C  ") + c.name;
        std::replace(shown.begin(), shown.end(), '\xFF', ' ');
        EXPECT_EQ(lineText(568, 0, 15, true), padded(shown, 15, ' ')) << "the list is drawn afresh";
    }
}

// Whatever the loader does not take for a song reaches the instrument reader,
// even a module whose signature was damaged.
TEST_F(InstrumentFiles, TheLoaderHandsUnrecognisedFilesToTheInstrumentReader) {
    // A zero-filled module of 2800 bytes with a tune name at offset 0 and a signature at 1062 that
    // the loader does not accept.
    Bytes module(1072 + 1728, 0);
    std::memcpy(module.data(), "Tune name here", 14);
    std::memcpy(module.data() + 1062, "DrAXeNToR\x10", 10);
    putFile("BROKEN.VXM", module);
    // The host file is upper case and the field is mixed case; the load still has to find the
    // file.
    setFilename("Broken.vxm");
    t().editor.currentInstrument = 4;

    loadFile(t());

    EXPECT_EQ(nameOf(4), padded("Broken.vxm", kInstrumentNameBytes));
    // Own layout from offset 0 of "Tune name here": offsets 0, 2 and 4 give 'T', 'n' and ' ' for
    // registers 0..2, and offset 1 gives 'u' for register 5.
    EXPECT_EQ(registersOf(instrument(4).registers), (Registers{'T', 'n', ' ', 'a', 'e', 'u', 'e', 'n', 'm', ' ', 'h'}));
}

// The replay takes an instrument's bytes when it starts a note: a load while
// the song plays keeps it playing and the next note sounds the new instrument.
TEST_F(InstrumentFiles, LoadingWhileASongPlaysKeepsItPlayingAndTheNextNoteUsesTheNewInstrument) {
    Event note;
    note.note = 1;
    note.octave = 4;
    note.instrument = 1;  // A
    t().song.setEvent(0, 2, 0, note);
    // Event instrument numbers start at 1 for A, while the editor's index 0 is A.
    t().editor.currentInstrument = 0;
    putFile("ORGAN.INS", {0x21, 0x31, 0x10, 0x00, 0xF2, 0xF4, 0x53, 0x56, 0x01, 0x02, 0x0C, 0x00});
    setFilename("Organ.ins");
    playSong(t());
    // One tick first, so the load happens while the song is under way.
    rig.tick();  // row 0

    loadFile(t());
    EXPECT_EQ(t().play.playing, 0xFF);

    std::vector<Opl2Write> writes;
    for (int i = 0; i < 2 * 6 + 1; ++i) {
        const auto tick = rig.tick();
        writes.insert(writes.end(), tick.begin(), tick.end());
    }
    // Returns the latest value written to a register, or -1 when it was never written, so writes
    // made before the new instrument took effect do not count.
    auto last = [&](uint8_t reg) {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->reg == reg)
                return int(it->value);
        return -1;
    };
    // OPL2 operator registers of channel 0: 0x20 is the modulator, 0x23 the carrier. Their values
    // 0x21 and 0x31 are file bytes 0 and 1, i.e. registers 0 and 5.
    EXPECT_EQ(last(0x20), 0x21) << "modulator 20h of channel 0";
    EXPECT_EQ(last(0x23), 0x31) << "carrier 20h";
    EXPECT_EQ(last(0x63), 0xF4) << "carrier 60h";
    EXPECT_EQ(last(0xC0), 0x0C);
    stopPlay(t());
}

TEST_F(InstrumentFiles, SaveInstrWritesTheOwnFileUnderTheFieldsNameWithItsExtension) {
    struct Case {
        const char* field;
        const char* written;  // the field afterwards, and the file
    };
    // The stem is cut to eight characters and any extension is replaced by ".ins".
    const Case cases[] = {
        {"bass", "bass.ins"},
        {"lead.vxm", "lead.ins"},
        {"averylongnam", "averylon.ins"},
    };
    for (int r = 0; r < kInstrumentRegisterCount; ++r)
        instrument(2).registers[r] = uint8_t(r + 1);
    t().editor.currentInstrument = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        setFilename(c.field);
        t().song.edited = 1;

        saveInstrument(t());

        EXPECT_STREQ(t().fields.filename, c.written);
        bool found = false;
        // Host names are lower-cased before comparing because the DOS layer may write them in
        // either case.
        for (const auto& entry : std::filesystem::directory_iterator(drive())) {
            std::string host = entry.path().filename().string();
            std::transform(host.begin(), host.end(), host.begin(), ::tolower);
            if (host != c.written)
                continue;
            found = true;
            EXPECT_EQ(fileBytes(entry.path().filename().string()),
                      (Bytes{0x01, 0x06, 0x02, 0x07, 0x03, 0x08, 0x04, 0x09, 0x05, 0x0A, 0x0B, 0x00}));
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(status(), "Instrument has been saved.      ");
        EXPECT_EQ(t().song.edited, 1) << "the song is not saved by saving an instrument";
    }
}

using test::FileSizeLimit;

TEST_F(InstrumentFiles, ASaveThatCannotBeMadeSaysSoAndLeavesTheDiskAsItWas) {
    // A directory with the name the "taken" case would save to makes that open fail.
    std::filesystem::create_directory(drive() / "TAKEN.INS");
    struct Case {
        const char* what;
        const char* field;
        rlim_t fileSizeLimit;
        const char* message;
    };
    // "nowhere\\x" names a file in a folder that does not exist; a 6-byte size limit is below the
    // twelve-byte image.
    const Case cases[] = {
        {"no such directory", "nowhere\\x", RLIM_INFINITY, "Unable to open file.            "},
        {"the name is a directory", "taken", RLIM_INFINITY, "Unable to open file.            "},
        {"the disk is full", "fresh", 6, "Error while saving instrument!? "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setFilename(c.field);
        {
            // The limit applies only inside this block, so the checks and the next case run
            // without it.
            FileSizeLimit limit(c.fileSizeLimit);
            saveInstrument(t());
        }
        EXPECT_EQ(status(), c.message);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drive()))
            names.push_back(entry.path().filename().string());
        // The listing is taken after every case, so a failed save must leave no file, not even a
        // partial one.
        EXPECT_EQ(names, std::vector<std::string>{"TAKEN.INS"}) << "no file, whole or in part";
        EXPECT_TRUE(std::filesystem::is_directory(drive() / "TAKEN.INS"));
    }
}

// The shared instrument files: which of them the reader's layouts recognise.
// None carries the AIE or SCRI marker; the 12-byte ".ins" files are own-layout
// files, and their bytes are instruments the editor's fields show exactly.
TEST(InstrumentTestdata, SharedFilesAreReadInTheLayoutTheirMarkersSay) {
    const auto folder = test::sharedTestdata("songs/other");
    VX_REQUIRE_TESTDATA(folder);
    int ownInstruments = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension != ".ins" && extension != ".sbi")
            continue;
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), {}};
        const InstrumentFileContents read = decodeInstrumentFile(file);
        EXPECT_EQ(read.layout, InstrumentFileLayout::own);
        if (extension == ".sbi") {
            EXPECT_EQ(read.registers[kMod20], 'S') << "taken from offset 0 like any unknown file";
            continue;
        }
        // Only twelve-byte files are compared field by field and re-encoded.
        if (file.size() != kInstrumentFileBytes)
            continue;
        ++ownInstruments;
        EXPECT_EQ(file[11], 0);
        Instrument loaded = Instrument::defaultInstrument();
        std::copy(std::begin(read.registers), std::end(read.registers), loaded.registers);
        Instrument shown = loaded;
        // Splitting into editor fields and joining them back must reproduce every register bit.
        joinInstrumentFields(splitInstrumentFields(loaded), shown);
        EXPECT_EQ(registersOf(shown.registers), registersOf(loaded.registers)) << "every bit lies in a field";
        EXPECT_EQ(encodeInstrumentFile(loaded),
                  (InstrumentFileImage{file[0], file[1], file[2], file[3], file[4], file[5], file[6], file[7], file[8],
                                       file[9], file[10], 0}));
    }
    // Makes sure at least one own file was checked, so the loop cannot pass by skipping
    // everything.
    EXPECT_GT(ownInstruments, 0);
}

}  // namespace
}  // namespace vx
