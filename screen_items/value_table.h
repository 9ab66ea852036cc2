#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesto::screenItems {

// A process-wide table of named values that controls bind to. An entry is
// known by its bit, 1 shifted left by its index, so that a control binds a
// set of values as one 32-bit mask; the table therefore holds 32 entries at
// most, and a 33rd is refused rather than sharing a bit with the first.
template <class Entry>
class ValueTable {
public:
    static constexpr std::size_t kCapacity = 32;

    // The new entry's bit; 0, and nothing stored, when the table is full.
    unsigned add(Entry entry)
    {
        if (entries_.size() >= kCapacity)
            return 0;
        entries_.push_back(std::move(entry));
        return bitOf(entries_.size() - 1);
    }

    // The bit of the first entry of exactly that name; 0 when there is none.
    unsigned find(std::string_view name) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].name == name)
                return bitOf(i);
        return 0;
    }

    // The entry of that bit, or null.
    const Entry* byBit(unsigned bit) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (bitOf(i) == bit)
                return &entries_[i];
        return nullptr;
    }

    // The names between the "|" of the text (blanks kept, empty pieces
    // looked up as they are), OR-ed; names not in the table add nothing.
    unsigned parseList(std::string_view text) const
    {
        unsigned mask = 0;
        if (text.empty())
            return mask;
        for (;;) {
            std::size_t bar = text.find('|');
            mask |= find(text.substr(0, bar));
            if (bar == std::string_view::npos)
                return mask;
            text.remove_prefix(bar + 1);
        }
    }

    // The entry of the lowest bit of the mask that names one; null when none does.
    const Entry* first(unsigned mask) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (mask & bitOf(i))
                return &entries_[i];
        return nullptr;
    }

    // Visits a copy of the entry of every bit of the mask, lowest bit
    // first: a setter may register further values while it runs.
    template <class Visit>
    void forEach(unsigned mask, Visit visit) const
    {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (mask & bitOf(i)) {
                Entry entry = entries_[i];
                visit(entry);
            }
    }

    std::size_t size() const { return entries_.size(); }

private:
    static unsigned bitOf(std::size_t index) { return 1u << index; }

    std::vector<Entry> entries_;
};

} // namespace kesto::screenItems
