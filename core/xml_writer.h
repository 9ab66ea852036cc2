#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace kesto {

class OutputBuffer;

// Writes documents in the dialect the parser reads: elements with
// double-quoted attributes and no text, one element per line, indented with
// one tab per open element, UTF-8. An element without children is one line
// ending in "/>". Attribute writers must follow beginElement directly (or
// other attribute writers); values are escaped, names are written as given.
class XmlWriter {
public:
    // Writes into the buffer; with null the writer makes a buffer of its own
    // and deletes it with itself.
    explicit XmlWriter(OutputBuffer* buffer = nullptr);
    ~XmlWriter();

    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    void beginElement(const char* name);
    // Closes the innermost open element; nothing when none is open.
    void endElement();

    void writeStringAttribute(const char* name, const std::string& value);
    // A null text is written as an empty value.
    void writeStringAttribute(const char* name, const char* value);
    // A text as the parser gives it, its entities not decoded (names and keys
    // read from documents): written as it is, so that it reads back the same
    // instead of gaining a level of escaping with every save. A double quote,
    // which a parsed text cannot hold, is escaped all the same.
    void writeParsedTextAttribute(const char* name, std::string_view value);
    // Booleans are written as the character '1' or '0'.
    void writeCharAttribute(const char* name, char value);
    void writeIntAttribute(const char* name, std::int32_t value);
    void writeUIntAttribute(const char* name, std::uint32_t value);
    void writeFloatAttribute(const char* name, float value);
    void writeWideStringAttribute(const char* name, std::u16string_view value);
    // The attribute "muted" with the byte as a decimal number.
    void writeMutedAttribute(std::uint8_t muted);
    // ' ', the name, '=' and the value between double quotes; the value is
    // whatever writeValue writes with the value writers below.
    template <class WriteValue>
    void writeAttribute(const char* name, WriteValue writeValue)
    {
        writeRawText(" ");
        writeRawText(name);
        writeRawText("=\"");
        writeValue();
        writeRawText("\"");
    }

    // Values inside an attribute, escaped.
    void writeInt(std::int32_t value);
    void writeUnsigned(std::uint32_t value);
    // 17 significant digits of the value widened to double, in the shortest of
    // the fixed and exponent forms, trailing zeros dropped: 0.5 is "0.5" and
    // the float nearest to 0.1 is "0.10000000149011612".
    void writeFloat(float value);
    // The five characters of the markup become entities; other bytes are
    // written unchanged, so UTF-8 text stays UTF-8.
    void writeEscapedChar(char c);
    void writeEscapedText(std::string_view text);
    // As writeEscapedChar; other units are written as UTF-8.
    void writeEscapedWideChar(char16_t unit);
    void writeEscapedWideText(std::u16string_view text);
    // Bytes unchanged.
    void writeRawText(std::string_view text);

    OutputBuffer& buffer() { return *buffer_; }

private:
    void writeIndent(std::size_t depth);

    std::string indent_ = "\t";
    std::string newline_ = "\n";
    std::string selfClosePrefix_;
    OutputBuffer* buffer_;
    bool ownsBuffer_;
    bool startTagOpen_ = false;
    std::deque<std::string> openNames_;
};

} // namespace kesto
