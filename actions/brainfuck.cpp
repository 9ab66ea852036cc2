// "brainfuck": a tape program run to its end (or to the step limit) within
// one run, its output shown by a string sprite.

#include "actions/string_actions.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "scene/sprites/string_sprite.h"

#include <array>
#include <cstdint>
#include <string>

namespace kesto::actions {
namespace {

constexpr std::size_t kTapeCells = 30000;

// Past the "]" that closes the "[" at `at`: the index where the forward scan
// stopped, the last character when there is no partner.
std::size_t closingBracket(std::u16string_view program, std::size_t at)
{
    // The scan begins at `at` + 1 without a test, so the caller must make sure that a character is
    // there. In "[[]]" from index 0 the depth goes 2, 1, 0 and the result is 3, the index of the
    // partner itself.
    int depth = 1;
    std::size_t i = at + 1;
    for (;; ++i) {
        if (program[i] == u'[')
            ++depth;
        else if (program[i] == u']')
            --depth;
        if (depth == 0 || i + 1 == program.size())
            return i;
    }
}

// The "[" that opens the "]" at `at`; the first character when there is none.
std::size_t openingBracket(std::u16string_view program, std::size_t at)
{
    // Needs `at` above 0, because `at` - 1 is unsigned and would wrap round to a huge index.
    int depth = 1;
    std::size_t i = at - 1;
    for (;; --i) {
        if (program[i] == u']')
            ++depth;
        else if (program[i] == u'[')
            --depth;
        if (depth == 0 || i == 0)
            return i;
    }
}

} // namespace

// Returns the number of steps taken. Every character costs one step, including those that are no
// instruction, and a jump costs one however far it scans. Output and tape changes made before the
// limit stand.
std::size_t runTapeProgram(std::u16string_view program, std::string_view input, std::u16string& output)
{
    std::array<std::uint8_t, kTapeCells> tape{};
    std::size_t cell = 0;
    std::size_t read = 0;
    std::size_t steps = 0;
    for (std::size_t pc = 0; pc < program.size() && steps < kTapeStepLimit; ++pc, ++steps) {
        // Bound afresh at each step, as the step before may have moved `cell`. Being eight bits
        // wide, the value wraps: 255 plus 1 gives 0, and 0 minus 1 gives 255.
        std::uint8_t& value = tape[cell];
        switch (program[pc]) {
        case u'+':
            ++value;
            break;
        case u'-':
            --value;
            break;
        case u'>':
            // At either end of the tape a move is ignored, so `cell` stays a valid index.
            if (cell + 1 < kTapeCells)
                ++cell;
            break;
        case u'<':
            if (cell > 0)
                --cell;
            break;
        case u'.':
            output.push_back(static_cast<char16_t>(value));
            break;
        case u',':
            // Once the input is used up, the cell keeps its value.
            if (read < input.size())
                value = static_cast<std::uint8_t>(input[read++]);
            break;
        case u'[':
            // The loop's ++pc then steps past the partner. A "[" in the last place needs no jump,
            // since the program ends there.
            if (value == 0 && pc + 1 < program.size())
                pc = closingBracket(program, pc);
            break;
        case u']':
            // Execution goes on just after the "[", without testing it again; the value is known
            // to be nonzero here.
            if (value != 0 && pc > 0)
                pc = openingBracket(program, pc);
            break;
        default:
            break;
        }
    }
    return steps;
}

Brainfuck::Brainfuck(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()), input(element->readText("input")),
      inputString(element->readText("input_string"), StringSprite::registeredKindId())
{
    if (const char* text = element->findAttribute("program"))
        decodeXmlText(text, program);
}

int Brainfuck::run(Context* context, void**)
{
    StringSprite* sprite = findStringSprite(string, *context);
    if (!sprite)
        return kActionDone;
    std::string bytes;
    if (!inputString.isEmpty()) {
        StringSprite* source = findStringSprite(inputString, *context);
        if (!source)
            return kActionDone;
        std::u16string text;
        // The source is read in full before the target is written, so both may name the same
        // sprite. Units are cut to their low byte: 0x0141 becomes 0x41.
        source->getText(text);
        for (char16_t unit : text)
            bytes.push_back(static_cast<char>(unit & 0xFF));
    } else {
        bytes = input.evaluate(*context);
    }
    std::u16string output;
    runTapeProgram(program, bytes, output);
    // The output replaces the old prefix even when the step limit cut the program short or nothing
    // was printed.
    sprite->prefix = std::move(output);
    sprite->prefixKey.clear();
    sprite->showEntryText = false;
    sprite->dirty = true;
    return kActionDone;
}

} // namespace kesto::actions
