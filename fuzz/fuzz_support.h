#pragma once

// What the harnesses share: a working folder of their own where the input's
// bytes become the files the engine reads, the headless platform the engine
// runs on, and the shapes inputs are cut into.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {
struct TextPlace;
struct XmlElement;
} // namespace kesto

namespace kesto::fuzz {

// Inputs above this size are passed over: the harness's work stays bounded,
// so that a slow input is one the reader makes slow, not one that is merely
// big.
inline constexpr std::size_t kMaxInputBytes = 256 * 1024;

// Sets a harness up; call it first from LLVMFuzzerInitialize, with its
// arguments. Makes a fresh folder below the system's temporary folder (TMPDIR,
// which scripts/fuzz.sh points into the build tree), removed at a normal
// exit, with the user's folders in its "user" folder and the running
// instances published in its "instances" folder, so that nothing of the
// machine's own is read or written. Starts the platform as the tests run it:
// virtual time, the program's resources (strings, icon, version record).
//
// The engine reads its data relative to the working directory, so each input
// runs inside the folder (InWorkFolder). libFuzzer writes the input that
// found a fault while the input runs: an artifact prefix of the command line
// that is relative, or none, is made absolute, so that the artifact lands
// where it was asked for.
void setUp(int* argc, char*** argv);
const std::string& workFolder();

// Makes the working folder the working directory for its lifetime.
class InWorkFolder {
public:
    InWorkFolder();
    ~InWorkFolder();

    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;

private:
    std::string previous_;
};

// Writes bytes as a file below the working folder, creating the folders on
// the way; the path is relative, with '/'.
void writeFile(std::string_view relative, std::string_view bytes);
void removeFile(std::string_view relative);
// Removes everything in the working folder (the folder stays).
void clearWorkFolder();

// The bytes of a document as the engine stores it: scrambled, the counter
// starting at the size.
std::string scrambled(std::string_view text);

// The bytes of the font the project's data draws with (DejaVu Sans, from
// the system), for harnesses whose documents name fonts.
const std::string& testFontBytes();

// The bytes of the demo game's archive as the build packed it
// ("kesto_win\1.aeg"), for harnesses that run the engine with a game.
const std::string& demoArchiveBytes();

// The input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Parses the text, not scrambled, from a buffer of exactly its size (the
// parser takes the buffer over, and a read past it is seen); null when it is
// no document. Free the root with freeXmlDocument.
XmlElement* parseDocument(std::string_view text, const char* name, TextPlace* failure = nullptr);

// Cuts the input at its first maxParts - 1 NUL bytes: documents never hold
// one, so several files fit into one input and the seeds stay readable. An
// input without a NUL is one part.
std::vector<std::string_view> splitAtNul(std::string_view input, std::size_t maxParts);

} // namespace kesto::fuzz
