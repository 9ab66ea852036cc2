#pragma once

// What the scene's fuzzers share: a working folder of their own with the
// demo game's data in it, the input taken apart into parameters, the
// software device on the null host, and the engine run headless over the
// data for a bounded number of frames.

#include "platform/compat/win32.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::fuzz {

// The input as a fuzzer gets it, taken from the front: parameters first,
// then the rest as the file's bytes. Past the end every value is zero.
class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t takeU8();
    std::uint32_t takeU32();
    std::int32_t takeI32() { return static_cast<std::int32_t>(takeU32()); }
    // Any 32-bit pattern, NaN and the infinities included.
    float takeFloat();
    // The bytes left, in a buffer of exactly their size, so that a read past
    // them is seen.
    std::vector<std::uint8_t> rest();

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Makes a fresh folder under the system's temporary folder the working
// directory, once per process (the engine reads "kesto_win\..." from there),
// with the user's folders in its "user" folder; removed at exit. Called from
// LLVMFuzzerInitialize with its arguments, before libFuzzer reads them: the
// relative paths among them (corpus folders, artifact prefix, dictionary)
// are made absolute first, so that they still name what they named.
void enterScratchFolder(int* argc, char*** argv);
// Writes a file below the working folder ('/' separated), making folders.
void writeFile(std::string_view relative, std::string_view bytes);
void removeFile(std::string_view relative);
// The bytes of a document as the engine stores it: the text scrambled.
std::string storedDocument(std::string_view text);
// A document of the demo game as written in its sources ("kesto_win/...").
std::string demoDocument(std::string_view relative);
// Writes the demo game into the working folder as loose files: its
// documents from the sources, its pictures as its generator draws them and
// the font.
void writeDemoData();
// The scratch folder entered, with the demo's data written into it.
void prepareDemo(int* argc, char*** argv);
// One of the demo's generated pictures or frame files ("kesto_win/...").
std::string demoPicture(std::string_view relative);

// Moves virtual time on and the engine's global time with it.
void advanceTime(DWORD milliseconds);

// A shown window of that client size on the null host with the renderer the
// program's factory starts for it, on virtual time, and a view of the
// client's own size (view units are pixels, the origin in the middle); made
// once, kept for the process, in the scratch folder entered before. False
// when no renderer started.
bool startSoftwareDevice(int clientWidth, int clientHeight);
// Every name of the engine registered, then the software device of a 64 x 48
// window: what the fuzzers that draw one file's sprite start with.
bool startSmallDevice();
// Ends the frame in progress, presents it and begins the next.
void presentFrame();

// The engine started, run and ended as the program's entry does it, on the
// null host and virtual time over the data in the working folder, with a
// small window to keep frames cheap. Each run starts from what a new process
// of the program would find.
class HeadlessEngine {
public:
    // Client size of the window; the demo's screens are laid out for 800 x 600.
    static constexpr int kClientWidth = 80;
    static constexpr int kClientHeight = 60;

    HeadlessEngine();
    ~HeadlessEngine();

    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    // False when the window or the renderer did not start; frames do nothing
    // then.
    bool started() const { return started_; }
    // Advances virtual time, then delivers the window's messages, ticks and
    // paints once (when asked); false once the program has been asked to quit.
    bool frame(DWORD milliseconds, bool paint);
    // A client point of the 800 x 600 view, scaled to the window.
    static void movePointer(int viewX, int viewY);

    // The demo's first minute as a player starts it: the splash, the game
    // data and the title; "Play" pressed, the second screen, Escape back to
    // the title. At most kDemoFrames frames of 100 ms, fewer when the program
    // quits; answers the frames run.
    static constexpr int kDemoFrames = 56;
    int playDemo();

private:
    bool started_ = false;
    bool quit_ = false;
};

// A layer's background sprite shows the animated background of that name
// ("kesto_win\backgrounds\<name>.kbg" and its frame files) with its last
// frame as the frame source: it loads (a bounded number of steps), plays a
// few ticks, drops the frame source, plays to a page and is drawn each tick.
void playBackground(const std::string& name);

// Documents of the scene's fuzzers are at most this long: enough for any
// shape the readers take (deep nesting included), short enough that every
// run stays quick.
inline constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

// Writes the input's text as the document ("kesto_win/...", stored as the
// engine reads it); false, writing nothing, for inputs above the size bound.
bool writeInputDocument(std::string_view relative, const std::uint8_t* data, std::size_t size);

// Writes the input's text as the demo's document and plays the demo over it.
// -1 (not kept in the corpus) for inputs above the size bound.
int playDemoWithDocument(std::string_view relative, const std::uint8_t* data, std::size_t size);

} // namespace kesto::fuzz
